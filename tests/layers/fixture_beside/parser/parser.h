#include "compiler/code.h"
