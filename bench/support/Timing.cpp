/*
 * Times callables with a monotonic clock and reduces the samples to a median and range. ElapsedMs
 * makes the single measurement that the repeating functions build on, and Alternating wraps its
 * sides in it before handing them to AlternatingTimed.
 */
#include "Timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace {

std::vector<double> Times(int runs, const std::function<void(int)>& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run)
    times.push_back(ElapsedMs([&] { work(run); }));
  std::sort(times.begin(), times.end());
  return times;
}

} // namespace

double MedianMs(int runs, const std::function<void(int run)>& work) {
  const std::vector<double> times = Times(runs, work);
  // Needs at least one run. An even count takes the upper middle: of 4 sorted times, the third.
  return times[times.size() / 2];
}

double MedianMs(int runs, const std::function<void()>& work) {
  return MedianMs(runs, [&](int) { work(); });
}

double BestMs(int runs, const std::function<void()>& work) {
  // Times returns its samples sorted, so the first is the fastest.
  return Times(runs, [&](int) { work(); }).front();
}

Figures FiguresOf(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  // `ms` must not be empty, as all three figures are read from its elements.
  return {ms[ms.size() / 2], ms.front(), ms.back()};
}

double ElapsedMs(const std::function<void()>& work) {
  QElapsedTimer timer;
  timer.start();
  work();
  return timer.nsecsElapsed() / 1e6;
}

std::vector<Figures> AlternatingTimed(int runs, const std::vector<std::function<double()>>& sides) {
  std::vector<std::vector<double>> times(sides.size());
  for (int run = 0; run < runs; ++run)
    for (size_t turn = 0; turn < sides.size(); ++turn) {
      // With 3 sides, run 0 goes 0, 1, 2 and run 1 goes 1, 2, 0.
      const size_t side = (run + turn) % sides.size();
      times[side].push_back(sides[side]());
    }
  std::vector<Figures> figures;
  for (std::vector<double>& t : times)
    figures.push_back(FiguresOf(std::move(t)));
  return figures;
}

std::vector<Figures> Alternating(int runs, const std::vector<std::function<void()>>& sides) {
  std::vector<std::function<double()>> timed;
  // Captures a reference into `sides`, which holds because the wrappers are used up before this
  // function returns.
  for (const std::function<void()>& side : sides)
    timed.push_back([&side] { return ElapsedMs(side); });
  return AlternatingTimed(runs, timed);
}
