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
