#pragma once
// The peak resident size of this process so far, in megabytes, for the
// benchmarks' memory counters (Linux reports ru_maxrss in kilobytes).
#include <sys/resource.h>

namespace cobranca::bench {

inline double peakResidentMb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}  // namespace cobranca::bench
