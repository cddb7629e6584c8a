// The video room's library needs at least one translation unit; the picture
// type itself lives in its header.
#include "video/imagergb.h"
