#pragma once

#include "onscreen.h"
#include "picturepromises.h"

using picturepromises::previousPicture;

// Delivers everything pending, so that a repaint that was asked for has happened.
void settle();
