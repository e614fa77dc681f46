// The short message bubble the advertising services tell the player through ("NO INTERNET CONNECTION").
// The overlay message manager of the user interface implements it.
#pragma once

#include <string>

namespace furrow {

class IOverlayMessage {
public:
    virtual ~IOverlayMessage() = default;
    virtual void Show(std::string text) = 0;
};

} // namespace furrow
