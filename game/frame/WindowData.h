// Named values handed to a window when it is requested (read back by the window through UIKeys).
#pragma once

#include <any>
#include <map>
#include <string>

namespace furrow {

using WindowData = std::map<std::string, std::any>;

} // namespace furrow
