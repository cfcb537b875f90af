// Placeholder translation unit until the filters land.
