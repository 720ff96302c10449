// SPDX-License-Identifier: GPL-3.0-or-later
// The frame of framed.html at the size its address names, holding the suite.
"use strict";
var size = /^#(\d+)x(\d+)$/.exec(location.hash) || [null, "1000", "740"];
var frame = document.getElementById("course");
frame.style.width = size[1] + "px";
frame.style.height = size[2] + "px";
frame.src = "../index.html";
