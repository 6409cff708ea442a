#pragma once
// The one place that pulls in the GL ES 2.0 headers.
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
