#pragma once

// Registers every application service in the current registry, after the support tools.
void setupDI();
