#pragma once

#include <vector>

namespace Quenrix {

// Curve processing of one channel: turns a raw fluorescence series into a filtered,
// normalised curve, finds the crossing time (seconds, 0 = none) and classifies the channel
// (1 positive, 0 negative, -1 invalid). Called by ChartSmoothMath once per channel. Pure
// functions on 32-bit float series; the time axis is in seconds.
class GraphProcessing {
public:
    // Whole pipeline. Modifies `y_raw_data` in place (callers pass a copy).
    static void filtering(std::vector<float>& y_raw_data, std::vector<float>& x_data,
                          std::vector<float>& y_data_gauss_filt, int& cross_val, int& result,
                          float thresh_val, float norm_val, int gauss_wind, int meas_period);
    // The same, also giving the steepest late slope the result was decided with.
    static void filtering(std::vector<float>& y_raw_data, std::vector<float>& x_data,
                          std::vector<float>& y_data_gauss_filt, int& cross_val, int& result,
                          float thresh_val, float norm_val, int gauss_wind, int meas_period,
                          float& tan_alpha_max);

    // Slope, late drops, rise mask, both filters, tangent, crossing and result.
    static void create_gaussian(const std::vector<float>& x_data, const std::vector<float>& y_data,
                                float thresh_val, int gauss_wind, float norm_val, int hidden_area,
                                int range_of_positive_check, int point_of_tan_check,
                                std::vector<float>& x_data_out,
                                std::vector<float>& y_data_gauss_filt, int& cross_val, int& result);
    static void create_gaussian(const std::vector<float>& x_data, const std::vector<float>& y_data,
                                float thresh_val, int gauss_wind, float norm_val, int hidden_area,
                                int range_of_positive_check, int point_of_tan_check,
                                std::vector<float>& x_data_out,
                                std::vector<float>& y_data_gauss_filt, int& cross_val, int& result,
                                float& tan_alpha_max);

    // Crossing time in whole seconds: the second-derivative peak after the first point where
    // the second derivative stays above the threshold while the curve rises; 0 when none.
    static int determine_cp_time(const std::vector<float>& x_data, int hidden_area,
                                 const std::vector<float>& s_diff_gaussian_data, float thresh_val,
                                 const std::vector<float>& f_diff_gaussian_data_after_filtering,
                                 const std::vector<float>& gaussian_data_filt);

    // Classification from the crossing time and the steepest late slope (runs longer than
    // 1000 s; the pipeline handles shorter ones).
    static int determine_result(int cross_val, float tan_alpha_max);

    // Backward difference quotient, first element 0.
    static std::vector<float> derivative(const std::vector<float>& val_x,
                                         const std::vector<float>& val_y);

    // Normalised Gaussian smoothing whose ends are divided by the kernel part inside the data.
    static std::vector<float> gaussian_filter(const std::vector<float>& y, int winsz, float sig);

    // Full convolution trimmed by half the kernel on each side ("same" for odd kernels).
    static std::vector<float> convolve(const std::vector<float>& x, const std::vector<float>& w);

    // Largest least-squares slope over 11-point windows ending after `point_of_tan_check`
    // seconds; never negative.
    static float calc_max_tangent(const std::vector<float>& x_data_in,
                                  const std::vector<float>& y_data_in, int point_of_tan_check);

    // Least-squares line through the points, sampled at the points' x, and its squared error.
    static void squar_err_calc(const std::vector<float>& x_data, const std::vector<float>& y_data,
                               std::vector<float>& x_line, std::vector<float>& y_line,
                               float& squared_err);

    // True when fewer than two values are at or below the rise tolerance norm_val / 4000.
    static bool all_true(const std::vector<float>& iterable, float norm_val);

    // Elements from .. to-1.
    static std::vector<float> SubArray(const std::vector<float>& afFrom, int from, int to);
};

} // namespace Quenrix
