#pragma once

namespace platform {
class TextField;
}

// A rounded field that never edits and shows the chooser arrow on its right, always: the fair field
// and the call-back result field. Its delegate refuses editing and opens the chooser.
platform::TextField *visitChooserField();
