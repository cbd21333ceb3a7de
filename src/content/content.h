#pragma once
// Scene content: the builders of the scenes, templates, art and sounds.
