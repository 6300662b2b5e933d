#pragma once

#include "KestovarCore/LocalizedTable.h"

// KestovarCore's string table over the bundle "Kestovar_KestovarCore". Call
// sites are always qualified and pass the English phrase as one string
// literal, so the translation check can find every key.
namespace KestovarCore {
extern LocalizedTable t;
}
