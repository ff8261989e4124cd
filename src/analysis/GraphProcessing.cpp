/*
 * Turns one channel's raw series into a smoothed, normalised curve and a verdict. The longer
 * filtering() builds the time axis, flattens the start, moves the minimum to zero and hands over
 * to create_gaussian(), which keeps the steady rises, smooths twice and differentiates.
 * determine_cp_time() reads the crossing from those derivatives, and determine_result() combines
 * it with the slope from calc_max_tangent(). No state survives a call, so the order of the steps
 * is what a change has to respect. squar_err_calc() and SubArray() stand outside that path.
 */
#include "analysis/GraphProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Quenrix {

namespace {

// Stands in for a zero divisor so that degenerate inputs stay finite.
constexpr float kTiny = 1e-40f;

// A signed length lets index arithmetic such as z - k or n - 2 go below zero instead of wrapping
// to a huge number.
int size_of(const std::vector<float>& v)
{
    return static_cast<int>(v.size());
}

} // namespace

void GraphProcessing::filtering(std::vector<float>& y_raw_data, std::vector<float>& x_data,
                                std::vector<float>& y_data_gauss_filt, int& cross_val, int& result,
                                float thresh_val, float norm_val, int gauss_wind, int meas_period)
{
    float tan_alpha_max = 0.0f;
    filtering(y_raw_data, x_data, y_data_gauss_filt, cross_val, result, thresh_val, norm_val,
              gauss_wind, meas_period, tan_alpha_max);
}

void GraphProcessing::filtering(std::vector<float>& y_raw_data, std::vector<float>& x_data,
                                std::vector<float>& y_data_gauss_filt, int& cross_val, int& result,
                                float thresh_val, float norm_val, int gauss_wind, int meas_period,
                                float& tan_alpha_max)
{
    // hidden counts points, not seconds, and serves both as the flattened start and as the length
    // of the rise window. tanCheck is in seconds.
    const int hidden = meas_period == 30 ? 10 : 5;
    const int tanCheck = meas_period == 30 ? 330 : 660;
    std::vector<float>& y = y_raw_data;
    const int n = size_of(y);

    x_data.assign(y.size(), 0.0f);
    // The axis starts at one period, not at zero: 30, 60, 90 for a period of 30.
    for (int i = 0; i < n; ++i)
        x_data[i] = static_cast<float>(meas_period * (i + 1));

    // The first minutes are the cartridge warming up; their level is not part of the curve.
    const int m = std::min(n, hidden);
    // With 30 s points, indexes 0 to 8 take the value of index 9. Doing this before the minimum is
    // searched keeps an early dip from setting the zero level.
    for (int i = 0; i + 1 < m; ++i)
        y[i] = y[m - 1];

    if (n > 0) {
        const float minimum = *std::min_element(y.begin(), y.end());
        for (float& v : y)
            v -= minimum;
    }

    // Everything before the last occurrence of the minimum belongs to the baseline.
    for (int i = n - 1; i > 0; --i) {
        // The exact comparison works because the minimum minus itself is exactly 0. For example 3,
        // 0, 2, 0, 5 becomes 0, 0, 0, 0, 5.
        if (y[i] == 0.0f) {
            std::fill(y.begin(), y.begin() + i, 0.0f);
            break;
        }
    }

    // x_data is passed as both the input and the output axis; create_gaussian() compares the
    // addresses and then skips the copy.
    create_gaussian(x_data, y, thresh_val, gauss_wind, norm_val, hidden, hidden, tanCheck, x_data,
                    y_data_gauss_filt, cross_val, result, tan_alpha_max);
}

void GraphProcessing::create_gaussian(const std::vector<float>& x_data,
                                      const std::vector<float>& y_data, float thresh_val,
                                      int gauss_wind, float norm_val, int hidden_area,
                                      int range_of_positive_check, int point_of_tan_check,
                                      std::vector<float>& x_data_out,
                                      std::vector<float>& y_data_gauss_filt, int& cross_val,
                                      int& result)
{
    float tan_alpha_max = 0.0f;
    create_gaussian(x_data, y_data, thresh_val, gauss_wind, norm_val, hidden_area,
                    range_of_positive_check, point_of_tan_check, x_data_out, y_data_gauss_filt,
                    cross_val, result, tan_alpha_max);
}

void GraphProcessing::create_gaussian(const std::vector<float>& x_data,
                                      const std::vector<float>& y_data, float thresh_val,
                                      int gauss_wind, float norm_val, int hidden_area,
                                      int range_of_positive_check, int point_of_tan_check,
                                      std::vector<float>& x_data_out,
                                      std::vector<float>& y_data_gauss_filt, int& cross_val,
                                      int& result, float& tan_alpha_max)
{
    const int n = size_of(y_data);
    std::vector<float> d = derivative(x_data, y_data);

    // A falling signal late in the run is bleaching, not a reaction.
    for (int i = 1; i < n; ++i) {
        if (d[i] < 0.0f && x_data[i] > 1000.0f)
            d[i] = 0.0f;
    }

    // Keep the curve only where it rises steadily; hold the last level elsewhere.
    std::vector<float> a(y_data.size(), 0.0f);
    // With fewer than five points the curve stays all zero, so no crossing can be found.
    if (n >= 5) {
        std::vector<float> window(static_cast<std::size_t>(range_of_positive_check), 0.0f);
        for (int z = 4; z < n; ++z) {
            for (int k = 0; k < range_of_positive_check; ++k) {
                const int idx = z - k;
                // Slots before the first real slope are padded with 0, which counts as not rising
                // for a positive norm_val. A 10-slope window therefore cannot pass before z = 9,
                // where just one slot is padded.
                window[k] = idx <= 0 ? 0.0f : d[idx];
            }
            if (all_true(window, norm_val)) {
                // A pass also restores the three points before z, which earlier steps may have
                // filled with a held level, so the foot of the rise is kept.
                for (int i = z - 3; i <= z; ++i)
                    a[i] = y_data[i];
            } else {
                a[z] = a[z - 1];
            }
        }
    }

    // Longer runs get a wider first pass: a gauss_wind of 5 becomes 17, with a sigma of 3.4.
    // Adding 12 keeps an odd width odd, which gaussian_filter() needs.
    const int w1 = n > 20 ? gauss_wind + 12 : gauss_wind;
    std::vector<float> g1 = gaussian_filter(a, w1, static_cast<float>(w1) / 5.0f);
    // From here on values are in units of norm_val, and the 0.3 limit in determine_cp_time() is
    // measured in them.
    for (float& v : g1)
        v /= norm_val;

    tan_alpha_max = calc_max_tangent(x_data, g1, point_of_tan_check);

    std::vector<float> g2 = gaussian_filter(g1, gauss_wind, static_cast<float>(gauss_wind) / 5.0f);
    const std::vector<float> f1 = derivative(x_data, g2);
    const std::vector<float> f2 = derivative(x_data, f1);
    const int cross = determine_cp_time(x_data, hidden_area, f2, thresh_val, f1, g2);

    // Up to 1000 s a missing crossing is negative even if the curve is still climbing;
    // determine_result() would turn that slope into -1.
    if (cross <= 0 && n > 0 && x_data[n - 1] <= 1000.0f)
        result = 0;
    else
        result = determine_result(cross, tan_alpha_max);

    if (&x_data_out != &x_data)
        x_data_out = x_data;
    y_data_gauss_filt = std::move(g2);
    cross_val = cross;
}

int GraphProcessing::determine_cp_time(
    const std::vector<float>& x_data, int hidden_area,
    const std::vector<float>& s_diff_gaussian_data, float thresh_val,
    const std::vector<float>& f_diff_gaussian_data_after_filtering,
    const std::vector<float>& gaussian_data_filt)
{
    const std::vector<float>& f2 = s_diff_gaussian_data;
    const std::vector<float>& f1 = f_diff_gaussian_data_after_filtering;
    const int n = size_of(x_data);
    if (n <= hidden_area)
        return 0;

    const float t = thresh_val / 1000000.0f;
    const double maximum = static_cast<double>(
        *std::max_element(gaussian_data_filt.begin(), gaussian_data_filt.end()));
    // A curve that never reaches 0.3 is noise, whatever its derivatives do.
    if (!(maximum > 0.3))
        return 0;

    for (int j = hidden_area; j <= n - 2; ++j) {
        // Two points in a row must exceed the scaled threshold, so a single spike does not start a
        // crossing. A thresh_val of 50 means 0.00005 here.
        if (!(f2[j] > t && f2[j + 1] > t && f1[j] > 0.0f))
            continue;
        const std::vector<float> f3 = derivative(x_data, f2);
        for (int m = j; m <= n - 2; ++m) {
            // The sign change puts the peak at m - 1, and the time returned is that of m, the
            // first point past it. For f2 of 1, 3, 2 at 600, 630 and 660 s the result is 660.
            if (f3[m - 1] > 0.0f && f3[m] < 0.0f)
                return static_cast<int>(x_data[m]);
        }
        // The search follows the first start only; if no peak comes after it, later starts are not
        // tried.
        return 0;
    }
    return 0;
}

int GraphProcessing::determine_result(int cross_val, float tan_alpha_max)
{
    // The order of the tests matters: 2400 gets past this one and ends as positive at the >= 600
    // test, while 2430 stops here as invalid.
    if (cross_val > 2400)
        return -1;
    if (cross_val >= 1 && cross_val <= 599)
        return -1;
    if (cross_val >= 600)
        return 1;
    if (cross_val == 0)
        return tan_alpha_max > 0.0f ? -1 : 0;
    return 0;
}

// val_x must be at least as long as val_y. Each slope sits at the later point of its pair, so
// repeated derivatives stay aligned with the time axis.
std::vector<float> GraphProcessing::derivative(const std::vector<float>& val_x,
                                               const std::vector<float>& val_y)
{
    std::vector<float> d(val_y.size(), 0.0f);
    for (std::size_t i = 1; i < val_y.size(); ++i) {
        float dx = val_x[i] - val_x[i - 1];
        // Equal times with equal values then give 0 / kTiny = 0 instead of NaN.
        if (dx == 0.0f)
            dx = kTiny;
        d[i] = (val_y[i] - val_y[i - 1]) / dx;
    }
    return d;
}

// winsz must be odd, so that convolve() returns one value for each value of y.
std::vector<float> GraphProcessing::gaussian_filter(const std::vector<float>& y, int winsz,
                                                    float sig)
{
    const int h = (winsz + 1) / 2; // ceil(winsz / 2)
    std::vector<float> k(static_cast<std::size_t>(winsz), 0.0f);
    const float twoSigSq = 2.0f * sig * sig;
    for (int j = 0; j < winsz; ++j) {
        // t is the distance from the centre: a winsz of 5 gives h = 3 and t from -2 to 2.
        const int t = j + 1 - h;
        const float quotient = static_cast<float>(-(t * t)) / twoSigSq;
        k[j] = static_cast<float>(std::exp(static_cast<double>(quotient)));
    }
    float sum = 0.0f;
    for (float v : k)
        sum += v;
    if (sum == 0.0f)
        sum = kTiny;
    for (float& v : k)
        v /= sum;

    const std::vector<float> c = convolve(y, k);

    // The mask is 1 outside the data and 0 inside, so convolving it gives the kernel weight that
    // hangs over an end. With weights 0.25, 0.5, 0.25 the first point loses 0.25: a constant 4
    // sums to 3 there, and 3 / 0.75 is 4 again.
    std::vector<float> mask(c.size() + 2 * static_cast<std::size_t>(h), 0.0f);
    std::fill(mask.begin(), mask.begin() + h, 1.0f);
    std::fill(mask.end() - h, mask.end(), 1.0f);
    const std::vector<float> cm = convolve(mask, k);
    float kSum = 0.0f;
    for (float v : k)
        kSum += v;

    std::vector<float> out(y.size(), 0.0f);
    for (std::size_t i = 0; i < y.size(); ++i) {
        const float e = kSum - cm[i + static_cast<std::size_t>(h)];
        out[i] = c[i] / e;
    }
    return out;
}

std::vector<float> GraphProcessing::convolve(const std::vector<float>& x,
                                             const std::vector<float>& w)
{
    const int nx = size_of(x);
    const int nw = size_of(w);
    if (nx == 0 || nw == 0)
        return {};
    const int nFull = nx + nw - 1;
    // An odd kernel keeps the length: 40 values and 17 weights make 56, less 8 at each end is 40.
    const int half = nw / 2;
    const int from = half;
    const int to = nFull - half; // exclusive
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(std::max(0, to - from)));
    for (int i = from; i < to; ++i) {
        float acc = 0.0f;
        // The bounds keep i - j between 0 and nx - 1, so positions beyond the ends add nothing.
        const int jLo = std::max(0, i - nx + 1);
        const int jHi = std::min(nw - 1, i);
        for (int j = jLo; j <= jHi; ++j)
            acc += w[j] * x[i - j];
        out.push_back(acc);
    }
    return out;
}

float GraphProcessing::calc_max_tangent(const std::vector<float>& x_data_in,
                                        const std::vector<float>& y_data_in, int point_of_tan_check)
{
    constexpr int kWindow = 11;
    constexpr float kCount = 10.0f;
    const int n = size_of(y_data_in);
    float best = 0.0f;
    for (int s = 0; s + kWindow <= n; ++s) {
        const int last = s + kWindow - 1;
        // With 30 s points and a limit of 330, the first window to qualify spans indexes 1 to 11
        // and ends at 360 s.
        if (!(x_data_in[last] > static_cast<float>(point_of_tan_check)))
            continue;
        float sx = 0.0f;
        float sy = 0.0f;
        float sxx = 0.0f;
        float sxy = 0.0f;
        // The fit takes the ten points after s, matching kCount; s itself supplies just the left
        // end for the final quotient.
        for (int i = s + 1; i <= last; ++i) {
            const float xv = x_data_in[i];
            const float yv = y_data_in[i];
            sx += xv;
            sy += yv;
            sxx += xv * xv;
            sxy += xv * yv;
        }
        // These solve the normal equations, with b as the intercept and a as the slope.
        const float b = (sy - sx * sxy / sxx) / (kCount - sx * sx / sxx);
        const float a = (sxy - sx * b) / sxx;
        const float xFirst = x_data_in[s];
        const float xLast = x_data_in[last];
        const float tangent = ((a * xLast + b) - (a * xFirst + b)) / (xLast - xFirst);
        best = std::max(best, tangent);
    }
    return best;
}

void GraphProcessing::squar_err_calc(const std::vector<float>& x_data,
                                     const std::vector<float>& y_data, std::vector<float>& x_line,
                                     std::vector<float>& y_line, float& squared_err)
{
    const std::size_t n = std::min(x_data.size(), y_data.size());
    const float count = static_cast<float>(n);
    float sx = 0.0f;
    float sy = 0.0f;
    float sxx = 0.0f;
    float sxy = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        sx += x_data[i];
        sy += y_data[i];
        sxx += x_data[i] * x_data[i];
        sxy += x_data[i] * y_data[i];
    }
    float denom = count * sxx - sx * sx;
    // A single point lands here: for (30, 2) denom is 900 - 900 and the numerator 60 - 60, giving
    // slope 0, intercept 2 and error 0.
    if (denom == 0.0f)
        denom = kTiny;
    const float slope = (count * sxy - sx * sy) / denom;
    const float intercept = n == 0 ? 0.0f : (sy - slope * sx) / count;

    x_line.assign(x_data.begin(), x_data.begin() + static_cast<std::ptrdiff_t>(n));
    y_line.assign(n, 0.0f);
    squared_err = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        y_line[i] = slope * x_data[i] + intercept;
        const float r = y_data[i] - y_line[i];
        squared_err += r * r;
    }
}

bool GraphProcessing::all_true(const std::vector<float>& iterable, float norm_val)
{
    const float tolerance = norm_val / 4000.0f;
    int low = 0;
    for (float v : iterable) {
        if (v <= tolerance)
            ++low;
    }
    // One slow step is forgiven, two are not. With norm_val 4000 the tolerance is 1, so slopes 5,
    // 1, 7 pass and 5, 1, 0 fail.
    return low < 2;
}

std::vector<float> GraphProcessing::SubArray(const std::vector<float>& afFrom, int from, int to)
{
    // An empty or reversed range gives an empty result; otherwise both bounds must lie within
    // afFrom.
    if (to <= from)
        return {};
    return {afFrom.begin() + from, afFrom.begin() + to};
}

} // namespace Quenrix
