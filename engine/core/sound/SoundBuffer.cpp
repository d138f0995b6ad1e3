#include "engine/core/sound/SoundBuffer.h"

#include "engine/core/Error.h"
#include "engine/core/MessageManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/files/FileManager.h"
#include "engine/core/sound/SoundDecodeQueue.h"
#include "engine/core/sound/SoundFileReader.h"
#include "engine/core/sound/SoundFileReaderOGG.h"
#include "engine/core/sound/SoundFileReaderWAV.h"

#include <cstring>
#include <exception>

namespace VantoranEngine {

// One background load: the job opens the file (and decodes a static one); the holders, the buffer that
// started it and its duplicates made before it ended, take the result on the main thread.
struct SoundBuffer::PendingDecode {
    // Filled by the job.
    std::unique_ptr<SoundFileReader> reader; // kept for a stream; a static file's goes once decoded
    std::string openError;                   // a FileError's message: the file plays as silence
    std::exception_ptr fatal;                // anything else the open threw, thrown again on the main thread
    uint32_t size = 0;
    uint32_t samplesPerSecond = 0;
    uint32_t bitsPerSample = 0;
    uint32_t channels = 0;
    std::unique_ptr<uint8_t[]> data; // a static file's samples, `size` bytes
    uint32_t got = 0;
    // Main thread: the holder whose device data took the samples (the others duplicate it) and what was
    // logged already.
    SoundBuffer* original = nullptr;
    bool openReported = false;
    bool reported = false;
    std::shared_ptr<SoundDecodeQueue::Job> job;

    ~PendingDecode()
    {
        if (job)
            job->Cancel(); // the work uses this object
    }
};

SoundBuffer::SoundBuffer(MessageManager* messageManager, FileManager* fileManager, MemoryManager* memoryManager,
                         const std::string& name)
    : messageManager(messageManager), memoryManager(memoryManager), fileManager(fileManager),
      name(ToLowerCopy(name))
{
}

SoundBuffer::~SoundBuffer()
{
    LeaveLoad();
    delete reader;
}

void SoundBuffer::Release()
{
    LeaveLoad();
    pending.reset();
    delete reader;
    reader = nullptr;
}

void SoundBuffer::LeaveLoad()
{
    if (const std::shared_ptr<PendingDecode> decode = origin.lock(); decode && decode->original == this)
        decode->original = nullptr;
    origin.reset();
}

void SoundBuffer::OpenReader(SoundBuffer* source)
{
    if (reader)
        return;
    if (source) {
        size = source->size;
        samplesPerSecond = source->samplesPerSecond;
        bitsPerSample = source->bitsPerSample;
        channels = source->channels;
        streamed = false;
        return;
    }
    try {
        if (name.empty()) {
            reader = new SoundFileReaderEMP(messageManager, memoryManager, fileManager);
        } else {
            const std::string extension = FileManager::GetExtension(name);
            if (extension == "wav") {
                reader = new SoundFileReaderWAV(messageManager, memoryManager, fileManager, name);
            } else if (extension == "ogg") {
                reader = new SoundFileReaderOGG(messageManager, memoryManager, fileManager, name, false);
                if (reader->size > kStaticLimit) {
                    // A stream keeps its file for its whole life: not from the pool's reusable blocks.
                    delete reader;
                    reader = nullptr;
                    reader = new SoundFileReaderOGG(messageManager, memoryManager, fileManager, name, true);
                }
            } else {
                messageManager->LogError("Failed to load \"" + name + "\" sound file - unknown type");
                reader = new SoundFileReaderEMP(messageManager, memoryManager, fileManager);
            }
        }
    } catch (const FatalError&) {
        throw;
    } catch (const FileError& error) {
        messageManager->LogError(error.message);
        reader = new SoundFileReaderEMP(messageManager, memoryManager, fileManager);
    }
    size = reader->size;
    samplesPerSecond = reader->samplesPerSecond;
    bitsPerSample = reader->bitsPerSample;
    channels = reader->channels;
    streamed = size > kStaticLimit;
}

void SoundBuffer::Load(SoundBuffer* source)
{
    if (!source) {
        pending.reset(); // a reload starts over
        LeaveLoad();
    } else if (source->pending) {
        pending = source->pending; // its format is not known yet: this buffer finishes from the same load
        return;
    }
    if (!source && LoadInBackground())
        return;
    OpenReader(source);
    CreateBuffer(source);
    if (source)
        return;
    if (streamed) {
        streamLooped = false;
        streamState = Stopped;
        return;
    }
    std::vector<uint8_t> data;
    if (size == 0 || !FillSegment(data, 0, size))
        messageManager->LogError("\"" + name + "\" sound file - incorrect format");
    delete reader;
    reader = nullptr;
}

bool SoundBuffer::FillSegment(std::vector<uint8_t>& target, uint32_t index, uint32_t bytes)
{
    target.resize(bytes);
    uint32_t got = 0;
    bool end = false;
    if (reader && bytes) {
        reader->Read(target.data(), bytes, got, end);
        if (streamed && streamLooped) {
            while (got < bytes) {
                reader->Rewind();
                uint32_t more = 0;
                bool moreEnd = false;
                reader->Read(target.data() + got, bytes - got, more, moreEnd);
                if (more == 0)
                    break;
                got += more;
            }
        }
    }
    if (got < bytes)
        std::memset(target.data() + got, bitsPerSample == 8 ? 0x80 : 0, bytes - got);
    if (!WriteSegment(index, target.data(), bytes))
        return false;
    if (!streamed)
        return got == bytes;
    return !((!streamLooped) && got == 0 && end);
}

bool SoundBuffer::LoadInBackground()
{
    // Ogg is the format whose opening and decoding cost time; anything else is read in place.
    if (reader || name.empty() || FileManager::GetExtension(name) != "ogg")
        return false;
    auto decode = std::make_shared<PendingDecode>();
    PendingDecode* target = decode.get();
    decode->job = SoundDecodeQueue::Submit(
        [target, messageManager = messageManager, memoryManager = memoryManager, fileManager = fileManager,
         name = name] {
            try {
                try {
                    target->reader = std::make_unique<SoundFileReaderOGG>(messageManager, memoryManager,
                                                                          fileManager, name, false);
                    if (target->reader->size > kStaticLimit) {
                        // A stream keeps its file for its whole life: not from the pool's reusable blocks.
                        target->reader.reset();
                        target->reader = std::make_unique<SoundFileReaderOGG>(messageManager, memoryManager,
                                                                              fileManager, name, true);
                    }
                } catch (const FatalError&) {
                    throw;
                } catch (const FileError& error) {
                    target->openError = error.message;
                    target->reader = std::make_unique<SoundFileReaderEMP>(messageManager, memoryManager, fileManager);
                }
            } catch (...) {
                target->fatal = std::current_exception();
                target->reader.reset();
                return;
            }
            SoundFileReader& opened = *target->reader;
            target->size = opened.size;
            target->samplesPerSecond = opened.samplesPerSecond;
            target->bitsPerSample = opened.bitsPerSample;
            target->channels = opened.channels;
            if (target->size > kStaticLimit || target->size == 0)
                return;
            // Not zeroed: the decode writes it (the rest is filled with silence when it is written).
            target->data = std::make_unique_for_overwrite<uint8_t[]>(target->size);
            bool end = false;
            opened.Read(target->data.get(), target->size, target->got, end);
            target->reader.reset(); // its file's memory goes back to the pool now
        });
    pending = std::move(decode);
    streamLooped = false;
    streamState = Stopped;
    return true;
}

void SoundBuffer::FinishLoad()
{
    if (!pending)
        return;
    const std::shared_ptr<PendingDecode> decode = std::move(pending);
    decode->job->Finish();
    if (decode->fatal)
        std::rethrow_exception(decode->fatal);
    if (!decode->openError.empty() && !decode->openReported) {
        decode->openReported = true;
        messageManager->LogError(decode->openError);
    }
    size = decode->size;
    samplesPerSecond = decode->samplesPerSecond;
    bitsPerSample = decode->bitsPerSample;
    channels = decode->channels;
    streamed = size > kStaticLimit;
    if (streamed) {
        // The first holder takes the opened reader; a duplicate made before the format was known is a
        // stream of its own, as one made after it would be.
        if (decode->reader)
            reader = decode->reader.release();
        else
            OpenReader(nullptr);
        CreateBuffer(nullptr);
        streamState = Stopped;
        return;
    }
    streamLooped = false;
    if (decode->original) {
        CreateBuffer(decode->original);
        return;
    }
    CreateBuffer(nullptr);
    bool written = true;
    if (HoldsDeviceData()) {
        uint8_t* data = decode->data.get();
        if (data && decode->got < size)
            std::memset(data + decode->got, bitsPerSample == 8 ? 0x80 : 0, size - decode->got);
        written = data && WriteSegment(0, data, size);
        // The device data holds the samples now: later holders share it.
        decode->original = this;
        origin = decode;
    }
    if ((size == 0 || !written || decode->got != size) && !decode->reported) {
        decode->reported = true;
        messageManager->LogError("\"" + name + "\" sound file - incorrect format");
    }
}

void SoundBuffer::Update()
{
    if (pending && pending->job->Done())
        FinishLoad();
    if (!streamed || streamState != Playing)
        return;
    std::vector<uint32_t> list;
    UnqueueProcessedBuffers(&list);
    for (uint32_t index : list)
        if (FillSegment(scratch, index, kSegmentBytes))
            QueueSegment(index);
}

} // namespace VantoranEngine
