#!/bin/sh
# Stands in for zenity in the picker tests: records its arguments, then behaves as
# FAKE_ZENITY_MODE says.
if [ -n "$FAKE_ZENITY_ARGS" ]; then
    for a in "$@"; do printf '%s\n' "$a"; done > "$FAKE_ZENITY_ARGS"
fi
case "$FAKE_ZENITY_MODE" in
    answer) printf '%s\n' "$FAKE_ZENITY_ANSWER"; exit 0 ;;
    cancel) exit 1 ;;
    hang) sleep 60 & wait ;;
    *) exit 3 ;;
esac
