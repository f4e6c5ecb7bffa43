#include "Timing.h"

#include <QElapsedTimer>
#include <algorithm>
#include <vector>

namespace {

std::vector<double> Times(int runs, const std::function<void(int)>& work) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    QElapsedTimer timer;
    timer.start();
    work(run);
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times;
}

} // namespace

double MedianMs(int runs, const std::function<void(int run)>& work) {
  const std::vector<double> times = Times(runs, work);
  return times[times.size() / 2];
}

double MedianMs(int runs, const std::function<void()>& work) {
  return MedianMs(runs, [&](int) { work(); });
}

double BestMs(int runs, const std::function<void()>& work) {
  return Times(runs, [&](int) { work(); }).front();
}

std::vector<Figures> Alternating(int runs, const std::vector<std::function<void()>>& sides) {
  std::vector<std::vector<double>> times(sides.size());
  for (int run = 0; run < runs; ++run)
    for (size_t turn = 0; turn < sides.size(); ++turn) {
      const size_t side = (run + turn) % sides.size();
      QElapsedTimer timer;
      timer.start();
      sides[side]();
      times[side].push_back(timer.nsecsElapsed() / 1e6);
    }
  std::vector<Figures> figures;
  for (std::vector<double>& t : times) {
    std::sort(t.begin(), t.end());
    figures.push_back({t[t.size() / 2], t.front(), t.back()});
  }
  return figures;
}
