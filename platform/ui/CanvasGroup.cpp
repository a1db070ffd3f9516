#include "platform/ui/CanvasGroup.h"
