#pragma once
// The result after a win; it opens silently.

#include "screens/ResultPanel.h"

namespace Screens {

class WinPanel : public ResultPanel {};

}  // namespace Screens
