// The bottom layer.
#pragma once
