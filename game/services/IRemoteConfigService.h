// Remote configuration; set up once by its selector.
#pragma once

namespace furrow {

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;
    virtual void Init() = 0;
};

} // namespace furrow
