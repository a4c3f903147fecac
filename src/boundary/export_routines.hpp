#pragma once
// Declarations of the routines named in export_list.hpp: each writer and
// reader family's header is included here.
#include "writers/brasil.hpp"
#include "readers/readers.hpp"
