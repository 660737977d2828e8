#pragma once
#include "host/shading_context.h"
using SampleContext = ShadingContext;
