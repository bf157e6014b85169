/*
 * Fills a frame descriptor from a frame's information and writes its text label. The descriptor is
 * cleared first, so any field FrameInfo does not supply starts at zero instead of keeping an
 * earlier frame's value.
 */
#include "protocol/FrameDescriptor.h"

#include "platform/base/FixedText.h"
#include <cstring>

void FillFrameDescriptor(const FrameInfo& info, FrameDescriptor& descriptor) {
    descriptor = FrameDescriptor{};
    descriptor.channel = info.channel;
    descriptor.key_mark = info.key_mark;
    descriptor.audio_channel = info.audio_channel;
    descriptor.frame_time = info.frame_time;
    descriptor.milliseconds = info.milliseconds;
    // The item length is the video bytes plus the fixed kFrameItemExtra bytes.
    descriptor.item_length = info.video_size + DWORD(kFrameItemExtra);
    descriptor.width = info.width;
    descriptor.height = info.height;
    descriptor.video_size = info.video_size;
    descriptor.audio_value = info.audio_value;
}

void SetFrameLabel(FrameDescriptor& descriptor, std::string_view label) {
    CopyTextToField(descriptor.label, sizeof(descriptor.label), label);
}
