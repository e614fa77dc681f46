// A field that reaches up into the machines.
#include "game/frame/Vocabulary.h"
#include "game/machines/Tractor.h"
