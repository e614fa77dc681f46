// The store-rating prompt.
#pragma once

namespace furrow {

class IRateUsService {
public:
    virtual ~IRateUsService() = default;
    virtual void ShowRateUs() = 0;
};

} // namespace furrow
