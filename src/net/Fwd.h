#pragma once
// Forward declarations of the transports.

class UDPClientUtils;
