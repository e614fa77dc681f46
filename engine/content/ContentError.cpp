/*
 * Joins the non-empty parts of a load error into one message and keeps each part for its getter.
 */
#include "engine/content/ContentError.h"

namespace engine {

ContentError::ContentError(std::string file, std::string objectPath, std::string detail)
    : FatalError([&] {
          // The base is built before the members, so the parts are read before being moved.
          std::string message;
          for (const std::string* part : {&file, &objectPath, &detail}) {
              if (part->empty())
                  continue;
              if (!message.empty())
                  message += ": ";
              message += *part;
          }
          return message;
      }()),
      _file(std::move(file)), _objectPath(std::move(objectPath)), _detail(std::move(detail)) {}

} // namespace engine
