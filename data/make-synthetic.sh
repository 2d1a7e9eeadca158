#!/usr/bin/env bash
# Writes the synthetic population of 49,000 cases to stdout, one case per line:
#   1. symmetric: normal, mean 50, standard deviation 10
#   2. skewed:    lognormal, exp(N(3, 0.6)), a long right tail (median about 20)
#   3. bimodal:   60 % normal(30, 5) and 40 % normal(70, 8)
# The random numbers come from the Park-Miller generator (16807 x mod 2^31 - 1) with a
# fixed seed, computed exactly in awk's doubles, so every awk gives the same file.
set -euo pipefail
cases="${1:-49000}"
LC_ALL=C awk -v cases="$cases" '
function uniform() {  # (0, 1)
  state = (16807 * state) % 2147483647
  return state / 2147483647
}
function normal(   u1, u2) {  # Box-Muller, one value per call
  u1 = uniform(); u2 = uniform()
  return sqrt(-2 * log(u1)) * cos(6.283185307179586 * u2)
}
BEGIN {
  state = 20251222
  for (i = 1; i <= cases; i++) {
    symmetric = 50 + 10 * normal()
    skewed = exp(3 + 0.6 * normal())
    if (uniform() < 0.6) bimodal = 30 + 5 * normal(); else bimodal = 70 + 8 * normal()
    printf "%.2f %.2f %.2f\n", symmetric, skewed, bimodal
  }
}'
