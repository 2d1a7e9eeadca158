/*
 * Keeps one static settings record, starting at its defaults, which every call of Setup shares.
 */
#include "morv/base/setup_record.h"

namespace morv {

SetupRecord& Setup() {
  static SetupRecord record;
  return record;
}

}  // namespace morv
