#pragma once
// CRC-32C, the checksum of the static work's check record and of the presearch index's records:
// the Castagnoli polynomial 0x1EDC6F41 (0x82F63B78 reflected), initial value and final exclusive
// or 0xFFFFFFFF, as iSCSI and ext4 use it; crc32c(0, "123456789", 9) is 0xE3069283. It detects
// what CRC-32 detects (every burst of up to 32 bits, every odd number of flipped bits) and, where
// the processor has the SSE 4.2 CRC instruction, takes eight bytes a step.
#include <cstddef>
#include <cstdint>

// The CRC of size bytes at data, continuing crc (0 to start): crc32c(crc32c(0, a), b) is the CRC
// of a followed by b.
uint32_t crc32c(uint32_t crc, const void* data, size_t size);

// The same through tables only, whatever the processor: what crc32c must equal.
uint32_t crc32c_portable(uint32_t crc, const void* data, size_t size);
