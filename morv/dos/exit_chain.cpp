/*
 * A stack of handlers that Run empties from the back, including any installed while it runs.
 */
#include "morv/dos/exit_chain.h"

#include <utility>

namespace morv {

void ExitChain::Install(ExitHandler handler) {
  handlers_.push_back(std::move(handler));
}

void ExitChain::Run() {
  while (!handlers_.empty()) {
    ExitHandler handler = std::move(handlers_.back());
    handlers_.pop_back();
    if (handler) handler();
  }
}

}  // namespace morv
