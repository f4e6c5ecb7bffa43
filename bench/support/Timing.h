#pragma once

#include <functional>
#include <vector>

// Milliseconds of `work`, run `runs` times: the median, or the best run. The run's 0-based
// number is passed where the work needs fresh input each time.
double MedianMs(int runs, const std::function<void(int run)>& work);
double MedianMs(int runs, const std::function<void()>& work);
double BestMs(int runs, const std::function<void()>& work);

// The median and range of one side's milliseconds.
struct Figures {
  double median, low, high;
};

// Each side's milliseconds over `runs` runs, the sides taking turns within a run and each run
// starting with the next side, so that no side always follows the one that cools the caches.
std::vector<Figures> Alternating(int runs, const std::vector<std::function<void()>>& sides);
// The same, where each side times itself and returns its milliseconds: it leaves out what it
// prepares before and tidies after the part the clerk waits for.
std::vector<Figures> AlternatingTimed(int runs, const std::vector<std::function<double()>>& sides);
// The median and range of milliseconds measured one by one.
Figures FiguresOf(std::vector<double> ms);
// Milliseconds of `work`, run once.
double ElapsedMs(const std::function<void()>& work);
