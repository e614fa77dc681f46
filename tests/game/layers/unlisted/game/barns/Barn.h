// A folder the layer order does not list.
#pragma once
