/*
 * Implements the fixture header's reflected classes once for the tests sharing it.
 */
#include "InputTestFixture.h"

GF_IMPLEMENT_CLASS(UInputRecorder, "/Script/InputTest")
GF_IMPLEMENT_CLASS(AInputTestPawn, "/Script/InputTest")
