/*
 * Defines the one shared hook table, whose pointers all start null.
 */
#include "link/link_hooks.h"

LinkHooks linkHooks;
