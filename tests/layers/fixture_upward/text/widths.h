#include "lexer/source_map.h"
