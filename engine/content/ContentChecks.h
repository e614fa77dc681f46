// engine/content/ContentChecks: the common rules an authored value must keep, declared beside the field
// they guard so every file that authors the field is checked the same way, at load and by the content
// check:
//   fields.Field("PercentageToComplete", &PlantingField::PercentageToComplete).Check(checks::Share());
// Number rules apply to every number in the value: a number, the elements of a list, the members of an
// object (a range's Min and Max, a vector's x, y, z). Pure; main thread.
#pragma once

#include "engine/content/ContentFields.h"

namespace engine::checks {

// Every number >= `min`.
FieldCheck AtLeast(double min);
// Every number > `min`.
FieldCheck Above(double min);
// Every number in [min, max].
FieldCheck Within(double min, double max);
// A share of a whole: every number in (0, 1].
FieldCheck Share();
// A list (or text) with at least one element.
FieldCheck NonEmpty();
// A list whose elements all differ.
FieldCheck Distinct();
// Text naming a scene of the library being read (content/scenes/<name>.json).
FieldCheck NamesScene();

} // namespace engine::checks
