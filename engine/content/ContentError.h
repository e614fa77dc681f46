// engine/content/ContentError: the one error a content load stops with.
// Names the file, the object path and the field, so an author can go straight to the mistake:
//   content/scenes/Level_Tutorial.json: /Farm/Plot3/Field: PlantingField._delay: expected a number, got "x"
// Owns the message only. Thrown from any content call; main thread.
#pragma once

#include "engine/base/FatalError.h"

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public FatalError {
public:
    // Empty parts are left out of the message.
    ContentError(std::string file, std::string objectPath, std::string detail);

    const std::string& File() const { return _file; }
    const std::string& ObjectPath() const { return _objectPath; }
    // "<Type>.<field>: <what went wrong>", or just what went wrong.
    const std::string& Detail() const { return _detail; }

private:
    std::string _file;
    std::string _objectPath;
    std::string _detail;
};

// A value a field reader rejected, before the loader knows which file and object it came from.
// The message starts with the field path ("PlantingField._delay: ...").
class ContentValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
