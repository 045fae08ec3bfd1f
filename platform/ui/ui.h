#pragma once
// Message boxes, input boxes, dialogs and help, and the prompter behind them.
#include "platform/ui/msgbox.h"
#include "platform/ui/prompter.h"
