/*
 * Registers the interface's class, flagged abstract so that it is not instantiated itself.
 */
#include "GlimmerFen/Variant_SideScrolling/SideScrollingInteractable.h"

GF_IMPLEMENT_CLASS_FLAGS(USideScrollingInteractable, "/Script/GlimmerFen", CLASS_Interface | CLASS_Abstract)
