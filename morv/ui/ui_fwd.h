// The toolkit context by name only, for headers whose functions take one (morv/ui/ui.h
// holds its parts).
#pragma once

namespace morv {

struct Ui;

}  // namespace morv
