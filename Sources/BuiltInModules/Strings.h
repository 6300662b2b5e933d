#pragma once

#include "KestovarCore/LocalizedTable.h"

// The string table that all built-in modules share, over the bundle
// "Kestovar_BuiltInModules". Call sites are always qualified and pass the
// English phrase as one string literal, so the translation check finds them.
namespace BuiltInModules {
extern LocalizedTable t;
}
