// SPDX-License-Identifier: GPL-3.0-or-later
// Which build a module belongs to: the program loads only modules of its own
// build, whose entries it knows the shape of.
extern "C" __attribute__((visibility("default"), used)) const char quendolinModuleStamp[] = QUENDOLIN_MODULE_STAMP;
