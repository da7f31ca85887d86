#pragma once
// The run result value lives with the shared types.
#include "shared/run_result.hpp"
