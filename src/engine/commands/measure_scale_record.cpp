/*
 * Copies a measurement scale into its plain record and back. The two functions mirror each other,
 * so a member added to one must be added to the other or it is lost on the way.
 */
#include "engine/commands/measure_scale_record.hpp"

namespace folionix::engine {

MeasureScale scale_record(const annot::measure::Scale& scale) {
    MeasureScale record;
    record.page_unit = scale.area_unit;
    record.real_unit = scale.unit;
    record.number_format = scale.ratio;
    // Order within each pair matters: scale_of_record reads first as x and second as y.
    record.page_ratio = {scale.x_factor, scale.y_factor};
    record.real_ratio = {scale.distance_factor, scale.area_factor};
    record.option = scale.precision;
    return record;
}

annot::measure::Scale scale_of_record(const MeasureScale& record) {
    annot::measure::Scale scale;
    scale.unit = record.real_unit;
    scale.area_unit = record.page_unit;
    scale.ratio = record.number_format;
    scale.x_factor = record.page_ratio.first;
    scale.y_factor = record.page_ratio.second;
    scale.distance_factor = record.real_ratio.first;
    scale.area_factor = record.real_ratio.second;
    scale.precision = record.option;
    return scale;
}

}  // namespace folionix::engine
