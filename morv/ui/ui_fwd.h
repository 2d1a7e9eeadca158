// The toolkit context by name only, for headers whose functions take one (morv/ui/ui.h
// holds its parts).
#pragma once

namespace morv {

struct Ui;
// For callers not yet handed a Ui (the transitional overloads); morv/ui/ui.h.
Ui& BoundUi();

}  // namespace morv
