#pragma once

#include <functional>

// Milliseconds of `work`, run `runs` times: the median, or the best run. The run's 0-based
// number is passed where the work needs fresh input each time.
double MedianMs(int runs, const std::function<void(int run)>& work);
double MedianMs(int runs, const std::function<void()>& work);
double BestMs(int runs, const std::function<void()>& work);
