// The OpenGL executor of the Direct3D 7 stand-in: fixed-function pipeline with texture-environment
// combiners, drawing into a framebuffer object per back buffer. Runs on the thread that made the context.
//
// Frames are never drawn straight into the window, though that would save the present's copy: the window
// keeps its rows top first and the object bottom first, so a software renderer rasterises each frame
// mirrored there, and its rounding at pixel centres and edges moves some pixels by a level or two.
//
// The translations that decide whether anything shows:
// - clip-space depth is 0..1 (glClipControl), the viewport's y is flipped (GL rows go up), glDepthRange
//   takes the viewport's z range;
// - Clear is limited to the viewport (scissor) and writes depth and every colour channel whatever the
//   current masks;
// - the depth test defaults to less-or-equal (the device's ZFUNC);
// - the picture is stored un-flipped, so a triangle's winding on screen is its winding in GL window
//   space: CW culls clockwise-on-screen faces (front = CCW, cull back), CCW culls the front;
// - filter, address and anisotropy are per stage (one sampler object per unit, set at every draw);
// - a 2D texture matrix takes its translation from the third row (_31, _32);
// - GL_TEXTURE_MAX_LEVEL is the real level count minus one, so a texture without mips is complete;
// - vertex colours are ARGB words (bytes B, G, R, A in memory): GL_BGRA colour arrays.

#include "platform/d3d7/D3D7Internal.h"
#include "platform/d3d7/DamageTracker.h"
#include "platform/d3d7/FramePacer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <thread>

#include <unistd.h>

namespace Platform::D3D7Detail {

namespace {

// What the context was last given by a draw, so the next draw sends only what changed. Anything else that
// touches the same GL state (clears, presents, read-backs, texture uploads and deletions) clears `valid`,
// and the next draw sends everything again.
struct Applied {
    static constexpr D3DRENDERSTATETYPE kStates[] = {
        D3DRENDERSTATE_ZENABLE,         D3DRENDERSTATE_ZFUNC,           D3DRENDERSTATE_ZWRITEENABLE,
        D3DRENDERSTATE_CULLMODE,        D3DRENDERSTATE_ALPHABLENDENABLE, D3DRENDERSTATE_SRCBLEND,
        D3DRENDERSTATE_DESTBLEND,       D3DRENDERSTATE_ALPHATESTENABLE, D3DRENDERSTATE_ALPHAFUNC,
        D3DRENDERSTATE_ALPHAREF,        D3DRENDERSTATE_SHADEMODE,       D3DRENDERSTATE_NORMALIZENORMALS};
    struct Stage {
        bool enabled = false;
        unsigned texture = 0; // the GL texture bound to the unit
        std::array<DWORD, D3DTSS_COUNT> states{};
        D3DMATRIX matrix{};
    };
    bool valid = false;
    D3DVIEWPORT7 viewport{};
    DWORD targetHeight = 0;
    std::array<DWORD, std::size(kStates)> states{};
    D3DMATRIX projection{}, view{}, world{};
    // Lighting: its render states, the material and the lights, as last applied.
    std::array<DWORD, 4> lighting{};
    D3DMATERIAL7 material{};
    std::vector<std::pair<DWORD, LightSlot>> lights;
    bool colourArray = false;
    std::array<Stage, kMaxStages> stages{};
};

struct Context {
    SDL_Window* window = nullptr;
    HWND handle = nullptr;
    SDL_GLContext gl = nullptr;
    DirectDraw* owner = nullptr;
    unsigned generation = 0;
    std::thread::id thread;
    GLuint samplers[kMaxStages] = {};
    float maxAnisotropy = 1.0f;
    int swapInterval = -1;
    bool softwareRenderer = false;   // Mesa's rasteriser on the processor (see CopyToWindowImage)
    bool windowImageRefused = false; // the window system offers no image of the window to copy into
    bool packInvert = false;         // GL_MESA_pack_invert: read-backs can come top row first
    Surface* lastPresented = nullptr;
    bool lastThroughImage = false;   // the last present went through the window's own image
    std::vector<GLuint> deadTextures, deadFramebuffers, deadRenderbuffers;
    std::set<Surface*> droppedLevels; // texture levels whose CPU memory was given up after their upload
    std::set<Surface*> pendingUploads; // texture levels written off this context's thread, uploaded at Present
    // Levels of textures that waiting draws read, written off this context's thread, with what each held
    // before: the waiting draws are drawn with that at the next call on this thread (DrawForHeldLevels).
    // `locked`: the level was locked when it was held, so its block may be half written; a block held before
    // the lock is whole (the lock writes into a copy of it, see Surface::Writable) and may go up.
    struct HeldLevel {
        std::shared_ptr<SurfaceBytes> memory;
        bool dropped = false, dirty = false, locked = false;
    };
    std::map<Surface*, HeldLevel> heldLevels;
    Applied applied;
    // Damage tracking: the kept draws, the rectangle draws are confined to (clip, GL window coordinates),
    // the framebuffer draws go to instead of their target's (redirect), and two more framebuffers of the
    // back buffer's size: the cached bottom of the frame and, while checking, the picture drawn whole.
    DamageTracker tracker;
    bool clipOn = false;
    GLint clip[4] = {};
    GLuint redirect = 0;
    struct Buffer {
        GLuint framebuffer = 0, colour = 0, depth = 0;
        DWORD width = 0, height = 0;
        unsigned depthBits = 0;
    } cache, reference, scaled;
    // The placement the scaled picture in `scaled` was drawn with (drawable size, position, size).
    int scaledPlacement[6] = {};
    bool checkDrawn = false; // the reference holds the frame being drawn
    D3D7Test::DamageCheck check;
    // The window's own image holds the last presented picture (cleared by window events and changes).
    bool imageCurrent = false;
    SDL_Surface* image = nullptr;
};

// Window events after which the window's image has to be shown whole again.
std::atomic<bool> windowDisturbed{false};

int SDLCALL WatchWindow(void*, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT) {
        switch (event->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: windowDisturbed = true; break;
        default: break;
        }
    }
    return 1;
}


Context& Ctx() {
    static Context context;
    return context;
}

void ForgetApplied() { Ctx().applied.valid = false; }

bool OnContextThread() {
    const Context& c = Ctx();
    return c.gl && G().backend == D3D7Test::Backend::OpenGL && c.thread == std::this_thread::get_id();
}

void FlushDead() {
    Context& c = Ctx();
    if (!c.deadTextures.empty()) {
        glDeleteTextures(static_cast<GLsizei>(c.deadTextures.size()), c.deadTextures.data());
        c.applied.valid = false; // a deleted name may come back for another texture
    }
    if (!c.deadFramebuffers.empty())
        glDeleteFramebuffers(static_cast<GLsizei>(c.deadFramebuffers.size()), c.deadFramebuffers.data());
    if (!c.deadRenderbuffers.empty())
        glDeleteRenderbuffers(static_cast<GLsizei>(c.deadRenderbuffers.size()), c.deadRenderbuffers.data());
    c.deadTextures.clear();
    c.deadFramebuffers.clear();
    c.deadRenderbuffers.clear();
}

struct PixelTransfer {
    GLenum internal, format, type;
};

// A 32-bit level with alpha asks for the unsized GL_RGBA: eight bits a channel all the same, but the driver may
// then keep the texture in the data's own B, G, R, A order, so uploads and read-backs are copies (Mesa
// chooses R, G, B, A storage for a sized GL_RGBA8 and reorders every texel, about ten times slower).
PixelTransfer TransferOf(const DDPIXELFORMAT& f) {
    if (f.dwRGBBitCount == 32)
        return {static_cast<GLenum>(f.dwRGBAlphaBitMask ? GL_RGBA : GL_RGB8), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV};
    if (f.dwRGBAlphaBitMask == 0x8000) return {GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV};
    if (f.dwRGBAlphaBitMask == 0xF000) return {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV};
    return {GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
}

// Gives a dropped level its memory back, read from its texture when the current context holds one.
// Context thread only.
void ReadBackLevel(Surface* s) {
    Context& c = Ctx();
    s->memory = std::make_shared<SurfaceBytes>(static_cast<size_t>(s->pitch) * s->height);
    s->memoryDropped = false;
    c.droppedLevels.erase(s);
    const Surface* top = s->top;
    if (top->glGeneration != c.generation || !top->glTexture) return;
    glBindTexture(GL_TEXTURE_2D, top->glTexture);
    c.applied.valid = false;
    const PixelTransfer t = TransferOf(s->format);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, s->pitch / static_cast<GLint>(s->BytesPerPixel()));
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(s->level), t.format, t.type, s->memory->data());
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

void DestroyContext() {
    Context& c = Ctx();
    if (!c.gl) return;
    SDL_GL_MakeCurrent(c.window, c.gl);
    // The textures go with the context: what they alone hold comes back to the surfaces first.
    while (!c.droppedLevels.empty()) ReadBackLevel(*c.droppedLevels.begin());
    c.heldLevels.clear(); // the draws that waited for them go with the tracker
    c.tracker.Reset();
    for (Context::Buffer* b : {&c.cache, &c.reference, &c.scaled}) {
        glDeleteFramebuffers(1, &b->framebuffer);
        glDeleteRenderbuffers(1, &b->colour);
        if (b->depth) glDeleteRenderbuffers(1, &b->depth);
        *b = {};
    }
    c.imageCurrent = false;
    c.image = nullptr;
    FlushDead();
    glDeleteSamplers(static_cast<GLsizei>(kMaxStages), c.samplers);
    SDL_GL_MakeCurrent(c.window, nullptr);
    SDL_GL_DeleteContext(c.gl);
    c.gl = nullptr;
    c.window = nullptr;
    c.handle = nullptr;
    c.owner = nullptr;
    c.lastPresented = nullptr;
    c.lastThroughImage = false;
    c.swapInterval = -1;
    c.applied.valid = false;
    ++c.generation;
}

unsigned DepthBitsOf(const Surface* target) {
    const Surface* z = target->next && target->next->kind == SurfaceKind::ZBuffer ? target->next : nullptr;
    return z ? (z->format.dwZBufferBitDepth == 16 ? 16 : 24) : 0;
}

// A framebuffer just built starts black with its depth cleared; the state it changes is applied anew.
void ClearNewFramebuffer(unsigned depthBits) {
    ForgetApplied();
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | (depthBits ? GL_DEPTH_BUFFER_BIT : 0));
}

// Binds the back buffer's framebuffer, building it (and its depth from the attached Z surface) on demand.
bool BindTarget(Surface* target) {
    Context& c = Ctx();
    const unsigned depthBits = DepthBitsOf(target);
    if (target->glGeneration == c.generation && target->glFramebuffer && target->glDepthBits == depthBits) {
        glBindFramebuffer(GL_FRAMEBUFFER, target->glFramebuffer);
        return true;
    }
    const bool fresh = !(target->glGeneration == c.generation && target->glFramebuffer);
    if (target->glGeneration == c.generation && target->glDepth) glDeleteRenderbuffers(1, &target->glDepth);
    if (fresh) {
        target->glGeneration = c.generation;
        glGenFramebuffers(1, &target->glFramebuffer);
        glGenRenderbuffers(1, &target->glColor);
        glBindRenderbuffer(GL_RENDERBUFFER, target->glColor);
        // No destination alpha: blending with DESTALPHA reads 1.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, static_cast<GLsizei>(target->width),
                              static_cast<GLsizei>(target->height));
    }
    target->glDepth = 0;
    target->glDepthBits = depthBits;
    c.tracker.Invalidate(); // the picture the last frame left is gone
    glBindFramebuffer(GL_FRAMEBUFFER, target->glFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->glColor);
    if (depthBits) {
        glGenRenderbuffers(1, &target->glDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, target->glDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24,
                              static_cast<GLsizei>(target->width), static_cast<GLsizei>(target->height));
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->glDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    ClearNewFramebuffer(depthBits);
    return true;
}

void ApplyViewport(const DrawState& device) {
    const D3DVIEWPORT7& v = device.viewport;
    const GLint y = static_cast<GLint>(device.target->height) - static_cast<GLint>(v.dwY + v.dwHeight);
    glViewport(static_cast<GLint>(v.dwX), y, static_cast<GLsizei>(v.dwWidth), static_cast<GLsizei>(v.dwHeight));
    glScissor(static_cast<GLint>(v.dwX), y, static_cast<GLsizei>(v.dwWidth), static_cast<GLsizei>(v.dwHeight));
    glDepthRange(v.dvMinZ, v.dvMaxZ);
}

void Argb(D3DCOLOR color, float out[4]) {
    out[0] = ((color >> 16) & 0xFF) / 255.0f;
    out[1] = ((color >> 8) & 0xFF) / 255.0f;
    out[2] = (color & 0xFF) / 255.0f;
    out[3] = ((color >> 24) & 0xFF) / 255.0f;
}

GLenum CompareFunction(DWORD f) {
    switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    case D3DCMP_ALWAYS: return GL_ALWAYS;
    default: return GL_LEQUAL;
    }
}

GLenum BlendFactor(DWORD b) {
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// Gives the texture of a mip chain its OpenGL name in the current context; a new name needs every level.
void NameTexture(Surface* top) {
    Context& c = Ctx();
    if (top->glGeneration == c.generation && top->glTexture) return;
    top->glGeneration = c.generation;
    glGenTextures(1, &top->glTexture);
    for (Surface* s = top; s; s = s->next) s->dirty = true;
}

// Sends one level to the texture bound to the active unit. The texture then holds the level: one copy is
// enough (a lock, a device reset's read-back or a lost context reads it back from the texture).
void UploadLevel(Surface* s) {
    const PixelTransfer t = TransferOf(s->format);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, s->pitch / static_cast<GLint>(s->BytesPerPixel()));
    // Rows in storage order: row 0 is v = 0.
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(s->level), static_cast<GLint>(t.internal),
                 static_cast<GLsizei>(s->width), static_cast<GLsizei>(s->height), 0, t.format, t.type, s->Readable());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    s->dirty = false;
    Context& c = Ctx();
    s->glLevelGeneration = c.generation;
    c.pendingUploads.erase(s);
    if (s->kind == SurfaceKind::Texture && !s->locked) {
        s->memory.reset();
        s->memoryDropped = true;
        c.droppedLevels.insert(s);
    }
}

// A written texture level goes to OpenGL now, so its memory is held once from then on whether or not it is
// drawn again. Context thread only.
void UploadWritten(Surface* s) {
    Surface* top = s->top;
    NameTexture(top);
    glBindTexture(GL_TEXTURE_2D, top->glTexture);
    ForgetApplied(); // the active unit's binding changed under the draw state
    UploadLevel(s);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(top->levelCount) - 1);
}

// The levels other threads wrote since the last present.
void UploadPending() {
    Context& c = Ctx();
    while (!c.pendingUploads.empty()) {
        Surface* s = *c.pendingUploads.begin();
        c.pendingUploads.erase(c.pendingUploads.begin());
        if (s->dirty && !s->locked && s->memory) UploadWritten(s);
    }
}

// Uploads the changed levels of a texture (all of them after a new context) and binds it to the active
// unit, unless `bound` already names it there and nothing changed. A level another thread holds locked may
// be half written: it stays as OpenGL holds it (the draw shows what the level held before the lock) and goes
// up at its unlock, or at the next present when the unlock comes from another thread.
void UploadAndBind(Surface* top, unsigned& bound) {
    NameTexture(top);
    bool changed = false;
    for (const Surface* s = top; s && !changed; s = s->next) changed = s->dirty;
    if (!changed && bound == top->glTexture) return;
    glBindTexture(GL_TEXTURE_2D, top->glTexture);
    bound = top->glTexture;
    if (!changed) return;
    for (Surface* s = top; s; s = s->next)
        if (s->dirty && !s->locked) UploadLevel(s);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(top->levelCount) - 1);
}

void ApplySampler(DWORD stage, const std::array<DWORD, D3DTSS_COUNT>& s) {
    Context& c = Ctx();
    const GLuint sampler = c.samplers[stage];
    const bool pointMin = s[D3DTSS_MINFILTER] == D3DTFN_POINT;
    GLint minFilter = pointMin ? GL_NEAREST : GL_LINEAR;
    if (s[D3DTSS_MIPFILTER] == D3DTFP_POINT) minFilter = pointMin ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_NEAREST;
    if (s[D3DTSS_MIPFILTER] == D3DTFP_LINEAR) minFilter = pointMin ? GL_NEAREST_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, minFilter);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, s[D3DTSS_MAGFILTER] == D3DTFG_POINT ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, s[D3DTSS_ADDRESSU] == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, s[D3DTSS_ADDRESSV] == D3DTADDRESS_CLAMP ? GL_CLAMP_TO_EDGE : GL_REPEAT);
    if (c.maxAnisotropy > 1.0f) {
        const bool anisotropic = s[D3DTSS_MINFILTER] == D3DTFN_ANISOTROPIC || s[D3DTSS_MAGFILTER] == D3DTFG_ANISOTROPIC;
        const float wanted = anisotropic ? std::clamp(static_cast<float>(s[D3DTSS_MAXANISOTROPY]), 1.0f, c.maxAnisotropy) : 1.0f;
        glSamplerParameterf(sampler, GL_TEXTURE_MAX_ANISOTROPY_EXT, wanted);
    }
    glBindSampler(stage, sampler);
}

GLenum CombineSource(DWORD arg) {
    switch (arg & 0xF) {
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_DIFFUSE: return GL_PRIMARY_COLOR;
    default: return GL_PREVIOUS;
    }
}

// One combiner (RGB or alpha) from a stage's operation and arguments.
void ApplyCombine(bool alpha, DWORD op, DWORD arg1, DWORD arg2) {
    const GLenum mode = alpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB;
    const GLenum src0 = alpha ? GL_SRC0_ALPHA : GL_SRC0_RGB;
    const GLenum src1 = alpha ? GL_SRC1_ALPHA : GL_SRC1_RGB;
    const GLenum operand = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, static_cast<GLint>(operand));
    glTexEnvi(GL_TEXTURE_ENV, alpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, static_cast<GLint>(operand));
    switch (op) {
    case D3DTOP_SELECTARG1:
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, static_cast<GLint>(CombineSource(arg1)));
        break;
    case D3DTOP_SELECTARG2:
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, static_cast<GLint>(CombineSource(arg2)));
        break;
    case D3DTOP_MODULATE:
    case D3DTOP_ADD:
        glTexEnvi(GL_TEXTURE_ENV, mode, op == D3DTOP_ADD ? GL_ADD : GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, src0, static_cast<GLint>(CombineSource(arg1)));
        glTexEnvi(GL_TEXTURE_ENV, src1, static_cast<GLint>(CombineSource(arg2)));
        break;
    default: // disabled: the previous stage's value passes through
        glTexEnvi(GL_TEXTURE_ENV, mode, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GL_PREVIOUS);
        break;
    }
}

void LoadTextureMatrix(const DrawState& device, DWORD stage) {
    glMatrixMode(GL_TEXTURE);
    if (device.stageStates[stage][D3DTSS_TEXTURETRANSFORMFLAGS] != D3DTTFF_COUNT2) {
        glLoadIdentity();
        return;
    }
    // 2D coordinates are (u, v, 1): the third row is the translation.
    const D3DMATRIX& m = device.transforms[D3DTRANSFORMSTATE_TEXTURE0 + stage];
    const GLfloat gl[16] = {m._11, m._12, 0, 0, m._21, m._22, 0, 0, 0, 0, 1, 0, m._31, m._32, 0, 1};
    glLoadMatrixf(gl);
}

void ApplyLights(const DrawState& device) {
    for (DWORD i = 0; i < kMaxGlLights; ++i) glDisable(GL_LIGHT0 + i);
    DWORD used = 0;
    for (const auto& [index, slot] : device.lights) {
        if (!slot.enabled || used == kMaxGlLights) continue;
        const GLenum light = GL_LIGHT0 + used++;
        const D3DLIGHT7& l = slot.light;
        glEnable(light);
        glLightfv(light, GL_AMBIENT, &l.dcvAmbient.r);
        glLightfv(light, GL_DIFFUSE, &l.dcvDiffuse.r);
        glLightfv(light, GL_SPECULAR, &l.dcvSpecular.r);
        if (l.dltType == D3DLIGHT_DIRECTIONAL) {
            const GLfloat position[4] = {-l.dvDirection.x, -l.dvDirection.y, -l.dvDirection.z, 0};
            glLightfv(light, GL_POSITION, position);
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
            glLightf(light, GL_CONSTANT_ATTENUATION, 1.0f);
            glLightf(light, GL_LINEAR_ATTENUATION, 0.0f);
            glLightf(light, GL_QUADRATIC_ATTENUATION, 0.0f);
            continue;
        }
        const GLfloat position[4] = {l.dvPosition.x, l.dvPosition.y, l.dvPosition.z, 1};
        glLightfv(light, GL_POSITION, position);
        glLightf(light, GL_CONSTANT_ATTENUATION, l.dvAttenuation0);
        glLightf(light, GL_LINEAR_ATTENUATION, l.dvAttenuation1);
        glLightf(light, GL_QUADRATIC_ATTENUATION, l.dvAttenuation2);
        if (l.dltType == D3DLIGHT_SPOT) {
            glLightfv(light, GL_SPOT_DIRECTION, &l.dvDirection.x);
            glLightf(light, GL_SPOT_CUTOFF, std::clamp(l.dvPhi * 0.5f * 57.29578f, 0.0f, 90.0f));
            glLightf(light, GL_SPOT_EXPONENT, std::clamp(l.dvFalloff, 0.0f, 128.0f));
        } else {
            glLightf(light, GL_SPOT_CUTOFF, 180.0f);
        }
    }
}

void ApplyLighting(const DrawState& device, bool hasDiffuse) {
    const auto& rs = device.renderStates;
    if (!rs[D3DRENDERSTATE_LIGHTING]) {
        glDisable(GL_LIGHTING);
        glDisable(GL_COLOR_MATERIAL);
        return;
    }
    glEnable(GL_LIGHTING);
    GLfloat ambient[4];
    Argb(rs[D3DRENDERSTATE_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient); // GL's own default (0.2) must not stay
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    const D3DMATERIAL7& m = device.material;
    const GLfloat noSpecular[4] = {0, 0, 0, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, &m.ambient.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, &m.diffuse.r);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, rs[D3DRENDERSTATE_SPECULARENABLE] ? &m.specular.r : noSpecular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, &m.emissive.r);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
    if (rs[D3DRENDERSTATE_COLORVERTEX] && hasDiffuse) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    } else {
        glDisable(GL_COLOR_MATERIAL);
    }
    ApplyLights(device);
}

void ApplyStates(const DrawState& device) {
    const auto& rs = device.renderStates;
    if (rs[D3DRENDERSTATE_ZENABLE]) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunction(rs[D3DRENDERSTATE_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (rs[D3DRENDERSTATE_CULLMODE]) {
    case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        break;
    case D3DCULL_CCW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
        break;
    default: glDisable(GL_CULL_FACE); break;
    }
    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(rs[D3DRENDERSTATE_SRCBLEND]), BlendFactor(rs[D3DRENDERSTATE_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }
    if (rs[D3DRENDERSTATE_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(CompareFunction(rs[D3DRENDERSTATE_ALPHAFUNC]), (rs[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    glShadeModel(rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    glDisable(GL_DITHER);
    glDisable(GL_FOG);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_RESCALE_NORMAL);
    if (rs[D3DRENDERSTATE_NORMALIZENORMALS])
        glEnable(GL_NORMALIZE);
    else
        glDisable(GL_NORMALIZE);
}

// Copies the back buffer's object into `framebuffer` (0: the window), scaled and letterboxed: the whole
// picture, bars included, or with `only` just those rectangles of it (GL window coordinates, y upwards). A
// rectangle scissors the one blit of the whole picture, so each pixel it lets through is the pixel the
// whole blit writes there.
void ScaleInto(GLuint framebuffer, GLuint source, const Placement& p, int backWidth, int backHeight,
               const std::vector<DamageRect>* only) {
    ForgetApplied();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, p.drawableWidth, p.drawableHeight);
    const bool exact = p.width == backWidth && p.height == backHeight;
    const GLenum filter = exact ? GL_NEAREST : GL_LINEAR;
    if (only) {
        glEnable(GL_SCISSOR_TEST);
        for (const DamageRect& r : *only) {
            glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
            glBlitFramebuffer(0, 0, backWidth, backHeight, p.x, p.y, p.x + p.width, p.y + p.height,
                              GL_COLOR_BUFFER_BIT, filter);
        }
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Black bars only where the picture leaves some: a blit over the whole drawable needs no clear first.
    const bool whole = p.x <= 0 && p.y <= 0 && p.x + p.width >= p.drawableWidth && p.y + p.height >= p.drawableHeight;
    if (!whole) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, backWidth, backHeight, p.x, p.y, p.x + p.width, p.y + p.height, GL_COLOR_BUFFER_BIT,
                      filter);
}

// The window's pixels that damaged back-buffer rectangles (y downwards) reach once scaled, in GL window
// coordinates (y upwards: a rectangle's top is its lower edge there). A filtered blit reads two texels a
// pixel, so a changed texel reaches up to a scaled texel and a half beyond its own place: each rectangle
// grows by more than that, rounded out, and stays inside the picture (the bars never change).
std::vector<DamageRect> ScaledRects(const std::vector<DamageRect>& rects, const Placement& p, int backWidth,
                                    int backHeight) {
    const double sx = static_cast<double>(p.width) / backWidth, sy = static_cast<double>(p.height) / backHeight;
    const int mx = static_cast<int>(std::ceil(sx)) + 1, my = static_cast<int>(std::ceil(sy)) + 1;
    std::vector<DamageRect> out;
    for (const DamageRect& r : rects) {
        const int left = std::max(p.x, static_cast<int>(std::floor(p.x + r.left * sx)) - mx);
        const int right = std::min(p.x + p.width, static_cast<int>(std::ceil(p.x + r.right * sx)) + mx);
        // Back-buffer rows run downwards from the picture's top, GL rows upwards from the window's bottom.
        const int top = p.y + p.height;
        const int high = std::min(top, static_cast<int>(std::ceil(top - r.top * sy)) + my);
        const int low = std::max(p.y, static_cast<int>(std::floor(top - r.bottom * sy)) - my);
        const DamageRect scaled{left, low, right, high};
        if (!scaled.Empty()) out.push_back(scaled);
    }
    return out;
}

// Makes (or keeps) a colour-only framebuffer of the given size; `fresh` tells that it holds nothing yet.
bool EnsureColourBuffer(Context::Buffer& b, int width, int height, bool& fresh) {
    fresh = false;
    if (b.framebuffer && b.width == static_cast<DWORD>(width) && b.height == static_cast<DWORD>(height)) return true;
    fresh = true;
    if (!b.framebuffer) {
        glGenFramebuffers(1, &b.framebuffer);
        glGenRenderbuffers(1, &b.colour);
    }
    b.width = static_cast<DWORD>(width);
    b.height = static_cast<DWORD>(height);
    glBindRenderbuffer(GL_RENDERBUFFER, b.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
    ForgetApplied();
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        b.width = b.height = 0;
        return false;
    }
    return true;
}

// Copies the back buffer's object to the window, scaled and letterboxed.
bool BlitToWindow(Surface* backBuffer) {
    Context& c = Ctx();
    if (!BindTarget(backBuffer)) return false;
    const int backWidth = static_cast<int>(backBuffer->width), backHeight = static_cast<int>(backBuffer->height);
    const Placement p = PlaceBackBuffer(c.handle, c.window, backWidth, backHeight);
    ScaleInto(0, backBuffer->glFramebuffer, p, backWidth, backHeight, nullptr);
    return true;
}

// With a software renderer the back buffer's object reaches the window through the window system's own
// image of the window: a GL blit and swap is a second full-screen pass of the rasteriser's threads and then a
// copy of the whole window, where reading the object back is one copy on this thread (about 2 ms of
// processor time less per frame at 800 x 600). The pixels are the object's, the same the blit copies. A
// scaled or letterboxed picture (full screen) is first scaled by that blit into a framebuffer of the
// window's size, which keeps it: with `only`, only the window's pixels that the damaged rectangles reach are
// scaled again and copied. False leaves the present to the GL blit and swap (a hardware renderer, a video
// driver without window images, or an SDL told to make its window images with a renderer of its own).
bool CopyToWindowImage(Surface* backBuffer, const std::vector<DamageRect>* only) {
    Context& c = Ctx();
    if (!c.softwareRenderer || c.windowImageRefused) return false;
    const int backWidth = static_cast<int>(backBuffer->width), backHeight = static_cast<int>(backBuffer->height);
    const Placement p = PlaceBackBuffer(c.handle, c.window, backWidth, backHeight);
    const int width = p.drawableWidth, height = p.drawableHeight;
    if (width <= 0 || height <= 0) return false;
    const bool fills = p.x == 0 && p.y == 0 && p.width == width && p.height == height && width == backWidth &&
                       height == backHeight;
    if (!SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION))
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_GetHintBoolean(SDL_HINT_FRAMEBUFFER_ACCELERATION, SDL_FALSE)) {
        c.windowImageRefused = true;
        return false;
    }
    SDL_Surface* image = SDL_GetWindowSurface(c.window);
    if (!image || (image->format->format != SDL_PIXELFORMAT_RGB888 && image->format->format != SDL_PIXELFORMAT_ARGB8888)) {
        c.windowImageRefused = true;
        return false;
    }
    if (image->w != width || image->h != height || !BindTarget(backBuffer)) return false;
    if (image != c.image) only = nullptr; // a new image holds nothing yet
    c.image = image;
    GLuint source = backBuffer->glFramebuffer;
    std::vector<DamageRect> scaledRects;
    if (!fills) {
        bool fresh = false;
        if (!EnsureColourBuffer(c.scaled, width, height, fresh)) return false;
        const int placement[6] = {p.drawableWidth, p.drawableHeight, p.x, p.y, p.width, p.height};
        if (fresh || !std::equal(placement, placement + 6, c.scaledPlacement)) only = nullptr;
        std::copy(placement, placement + 6, c.scaledPlacement);
        std::vector<DamageRect> glRects;
        if (only) glRects = ScaledRects(*only, p, backWidth, backHeight);
        ScaleInto(c.scaled.framebuffer, backBuffer->glFramebuffer, p, backWidth, backHeight, only ? &glRects : nullptr);
        source = c.scaled.framebuffer;
        if (only) {
            // Window rows run downwards, as the copy below takes them.
            for (const DamageRect& r : glRects) scaledRects.push_back({r.left, height - r.bottom, r.right, height - r.top});
            only = &scaledRects;
        }
    }
    if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0) return false;
    c.applied.valid = false;
    auto* rows = static_cast<std::uint8_t*>(image->pixels);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, image->pitch / 4);
    if (only) {
        // Only the damaged rectangles: each read into its place, top row first.
        std::vector<SDL_Rect> shown;
        std::vector<std::uint8_t> spare;
        const size_t pitch = static_cast<size_t>(image->pitch);
        if (c.packInvert) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
        for (const DamageRect& r : *only) {
            const int w = r.right - r.left, h = r.bottom - r.top;
            std::uint8_t* at = rows + static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * 4;
            glReadPixels(r.left, height - r.bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, at);
            spare.resize(static_cast<size_t>(w) * 4);
            for (int top = 0, bottom = h - 1; !c.packInvert && top < bottom; ++top, --bottom) {
                std::uint8_t* a = at + static_cast<size_t>(top) * pitch;
                std::uint8_t* b = at + static_cast<size_t>(bottom) * pitch;
                std::memcpy(spare.data(), a, spare.size());
                std::memcpy(a, b, spare.size());
                std::memcpy(b, spare.data(), spare.size());
            }
            shown.push_back({r.left, r.top, w, h});
        }
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        if (c.packInvert) glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
        if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
        return SDL_UpdateWindowSurfaceRects(c.window, shown.data(), static_cast<int>(shown.size())) == 0;
    }
    // GL rows come bottom first, the image's top first: the driver writes them turned over when it can.
    if (c.packInvert) glPixelStorei(GL_PACK_INVERT_MESA, GL_TRUE);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, rows);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    if (c.packInvert) glPixelStorei(GL_PACK_INVERT_MESA, GL_FALSE);
    std::vector<std::uint8_t> spare(c.packInvert ? 0 : rowBytes);
    for (int top = 0, bottom = height - 1; !c.packInvert && top < bottom; ++top, --bottom) {
        std::uint8_t* a = rows + static_cast<size_t>(top) * static_cast<size_t>(image->pitch);
        std::uint8_t* b = rows + static_cast<size_t>(bottom) * static_cast<size_t>(image->pitch);
        std::memcpy(spare.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, spare.data(), rowBytes);
    }
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    return SDL_UpdateWindowSurface(c.window) == 0;
}

// A start-up benchmark learns of the first presented frame through the descriptor it names in
// BRINDLE_FIRST_FRAME_FD: one byte is written to it right after the first swap, and it is closed. Without the
// variable nothing happens; the check runs once.
void TellFirstFrame() {
    static bool told = false;
    if (told) return;
    told = true;
    const char* text = std::getenv("BRINDLE_FIRST_FRAME_FD");
    if (!text || !*text) return;
    char* end = nullptr;
    const long fd = std::strtol(text, &end, 10);
    if (*end != '\0' || fd < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(static_cast<int>(fd), &byte, 1);
    close(static_cast<int>(fd));
}

} // namespace

// ---- window link hooks used here ----

namespace Executor {

bool Attach(DirectDraw* owner, HWND handle) {
    Context& c = Ctx();
    if (G().backend != D3D7Test::Backend::OpenGL) return false;
    auto* window = static_cast<SDL_Window*>(SdlWindowOf(handle));
    if (!window) return false;
    // The GL library stays loaded for the life of the process: unloading it with the last window would
    // leave the driver's allocations with unreadable stacks in leak reports, where they cannot be told
    // apart from ours.
    static const bool libraryPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryPinned;
    if (c.gl && c.window == window && c.thread == std::this_thread::get_id()) {
        c.owner = owner;
        return true;
    }
    DestroyContext();
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) return false;
    c.gl = gl;
    c.owner = owner;
    c.window = window;
    c.handle = handle;
    c.thread = std::this_thread::get_id();
    ++c.generation;
    glGenSamplers(static_cast<GLsizei>(kMaxStages), c.samplers);
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    c.maxAnisotropy = 1.0f;
    if (SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") ||
        SDL_GL_ExtensionSupported("GL_ARB_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &c.maxAnisotropy);
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    c.softwareRenderer = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    c.windowImageRefused = false;
    c.packInvert = SDL_GL_ExtensionSupported("GL_MESA_pack_invert");
    static const bool watching = (SDL_AddEventWatch(WatchWindow, nullptr), true);
    (void)watching;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    return true;
}

void Detach(DirectDraw* owner) {
    Context& c = Ctx();
    if (c.gl && c.owner == owner && c.thread == std::this_thread::get_id()) DestroyContext();
}

void ForgetSurface(Surface* surface) {
    Context& c = Ctx();
    if (c.lastPresented == surface) c.lastPresented = nullptr;
    c.droppedLevels.erase(surface);
    c.pendingUploads.erase(surface);
    c.heldLevels.erase(surface);
    if (!c.gl || surface->glGeneration != c.generation) return;
    if (surface->glTexture) c.deadTextures.push_back(surface->glTexture);
    if (surface->glFramebuffer) c.deadFramebuffers.push_back(surface->glFramebuffer);
    if (surface->glColor) c.deadRenderbuffers.push_back(surface->glColor);
    if (surface->glDepth) c.deadRenderbuffers.push_back(surface->glDepth);
    if (OnContextThread()) FlushDead();
}

bool ClearNow(const DrawState& device, DWORD flags, D3DCOLOR color, float z) {
    Context& c = Ctx();
    FlushDead();
    if (!BindTarget(device.target)) return false;
    if (c.redirect) glBindFramebuffer(GL_FRAMEBUFFER, c.redirect);
    ForgetApplied();
    ApplyViewport(device);
    if (c.clipOn) {
        const D3DVIEWPORT7& v = device.viewport;
        const GLint vy = static_cast<GLint>(device.target->height) - static_cast<GLint>(v.dwY + v.dwHeight);
        const GLint left = std::max<GLint>(static_cast<GLint>(v.dwX), c.clip[0]);
        const GLint bottom = std::max<GLint>(vy, c.clip[1]);
        const GLint right = std::min<GLint>(static_cast<GLint>(v.dwX + v.dwWidth), c.clip[0] + c.clip[2]);
        const GLint top = std::min<GLint>(vy + static_cast<GLint>(v.dwHeight), c.clip[1] + c.clip[3]);
        if (right <= left || top <= bottom) return true;
        glScissor(left, bottom, right - left, top - bottom);
    }
    glEnable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    GLfloat rgba[4];
    Argb(color, rgba);
    glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
    glClearDepth(z);
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
    if ((flags & D3DCLEAR_ZBUFFER) && DepthBitsOf(device.target)) bits |= GL_DEPTH_BUFFER_BIT;
    if (bits) glClear(bits);
    glDisable(GL_SCISSOR_TEST);
    return true;
}

bool DrawNow(const DrawState& device, D3DPRIMITIVETYPE type, DWORD vertexFormat, const void* vertices,
             DWORD vertexCount, const WORD* indices, DWORD indexCount) {
    Context& c = Ctx();
    FlushDead();
    if (!BindTarget(device.target)) return false;
    if (c.redirect) glBindFramebuffer(GL_FRAMEBUFFER, c.redirect);
    Applied& a = c.applied;
    const bool all = !a.valid;
    const auto& rs = device.renderStates;
    if (all || std::memcmp(&a.viewport, &device.viewport, sizeof a.viewport) != 0 ||
        a.targetHeight != device.target->height) {
        ApplyViewport(device);
        a.viewport = device.viewport;
        a.targetHeight = device.target->height;
    }
    std::array<DWORD, std::size(Applied::kStates)> states;
    for (size_t i = 0; i < states.size(); ++i) states[i] = rs[Applied::kStates[i]];
    if (all || states != a.states) {
        ApplyStates(device);
        a.states = states;
    }

    const bool hasDiffuse = (vertexFormat & D3DFVF_DIFFUSE) != 0;
    const D3DMATRIX& projection = device.transforms[D3DTRANSFORMSTATE_PROJECTION];
    const D3DMATRIX& view = device.transforms[D3DTRANSFORMSTATE_VIEW];
    const D3DMATRIX& world = device.transforms[D3DTRANSFORMSTATE_WORLD];
    if (all || std::memcmp(&a.projection, &projection, sizeof projection) != 0) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixf(&projection._11);
        a.projection = projection;
    }
    // Lighting as applied: off is off whatever the rest says.
    const bool lit = rs[D3DRENDERSTATE_LIGHTING] != 0;
    const std::array<DWORD, 4> lighting = {lit, lit ? rs[D3DRENDERSTATE_AMBIENT] : 0,
                                           lit ? rs[D3DRENDERSTATE_SPECULARENABLE] : 0,
                                           lit ? DWORD(rs[D3DRENDERSTATE_COLORVERTEX] && hasDiffuse) : 0};
    bool lightsChanged = lighting != a.lighting;
    if (lit && !lightsChanged) {
        lightsChanged = std::memcmp(&a.material, &device.material, sizeof a.material) != 0 ||
                        a.lights.size() != device.lights.size();
        auto applied = a.lights.begin();
        for (auto it = device.lights.begin(); !lightsChanged && it != device.lights.end(); ++it, ++applied)
            lightsChanged = applied->first != it->first || applied->second.enabled != it->second.enabled ||
                            std::memcmp(&applied->second.light, &it->second.light, sizeof(D3DLIGHT7)) != 0;
    }
    const bool viewChanged = all || std::memcmp(&a.view, &view, sizeof view) != 0;
    if (viewChanged || lightsChanged || std::memcmp(&a.world, &world, sizeof world) != 0) {
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixf(&view._11); // lights are placed in view space
        if (viewChanged || lightsChanged) {
            ApplyLighting(device, hasDiffuse);
            a.lighting = lighting;
            a.material = device.material;
            a.lights.assign(device.lights.begin(), device.lights.end());
        }
        glMultMatrixf(&world._11);
        a.view = view;
        a.world = world;
    }

    const auto* bytes = static_cast<const std::uint8_t*>(vertices);
    const GLsizei stride = hasDiffuse ? 36 : 32;
    const std::uint8_t* uv = bytes + (hasDiffuse ? 28 : 24);
    glVertexPointer(3, GL_FLOAT, stride, bytes);
    glNormalPointer(GL_FLOAT, stride, bytes + 12);
    if (hasDiffuse) {
        if (all || !a.colourArray) glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, bytes + 24);
    } else {
        if (all || a.colourArray) glDisableClientState(GL_COLOR_ARRAY);
        glColor4f(1, 1, 1, 1);
    }
    a.colourArray = hasDiffuse;

    const DWORD units = std::min<DWORD>(device.textureUnits, kMaxStages);
    bool chainOpen = true, textureMatrixLoaded = false;
    for (DWORD stage = 0; stage < kMaxStages; ++stage) {
        const auto& s = device.stageStates[stage];
        Applied::Stage& applied = a.stages[stage];
        chainOpen = chainOpen && stage < units && s[D3DTSS_COLOROP] != D3DTOP_DISABLE;
        Surface* texture = device.textures[stage];
        if (!chainOpen || !texture) {
            // No texture: the stage passes the colour through.
            if (all || applied.enabled) {
                glActiveTexture(GL_TEXTURE0 + stage);
                glClientActiveTexture(GL_TEXTURE0 + stage);
                glDisable(GL_TEXTURE_2D);
                glDisableClientState(GL_TEXTURE_COORD_ARRAY);
                applied.enabled = false;
            }
            continue;
        }
        glActiveTexture(GL_TEXTURE0 + stage);
        glClientActiveTexture(GL_TEXTURE0 + stage);
        if (all) applied.texture = 0;
        UploadAndBind(texture->top, applied.texture);
        const bool enabling = all || !applied.enabled;
        if (enabling) {
            glEnable(GL_TEXTURE_2D);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        }
        if (enabling || s != applied.states) {
            ApplySampler(stage, s);
            ApplyCombine(false, s[D3DTSS_COLOROP], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2]);
            ApplyCombine(true, s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]);
        }
        const D3DMATRIX& matrix = device.transforms[D3DTRANSFORMSTATE_TEXTURE0 + stage];
        if (enabling || s[D3DTSS_TEXTURETRANSFORMFLAGS] != applied.states[D3DTSS_TEXTURETRANSFORMFLAGS] ||
            std::memcmp(&applied.matrix, &matrix, sizeof matrix) != 0) {
            LoadTextureMatrix(device, stage);
            textureMatrixLoaded = true;
            applied.matrix = matrix;
        }
        applied.states = s;
        applied.enabled = true;
        glTexCoordPointer(2, GL_FLOAT, stride, uv); // one coordinate set: every stage reads set 0
    }
    glActiveTexture(GL_TEXTURE0);
    glClientActiveTexture(GL_TEXTURE0);
    if (textureMatrixLoaded) glMatrixMode(GL_MODELVIEW);
    a.valid = true;

    if (c.clipOn) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glDrawRangeElements(type == D3DPT_TRIANGLESTRIP ? GL_TRIANGLE_STRIP : GL_TRIANGLES, 0, vertexCount - 1,
                        static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    return true;
}

// ---- damage tracking ----

constexpr size_t kMaxPendingItems = 16384; // a frame never presented is drawn as it goes beyond this

bool Tracking() { return G().damageTracking; }

// Makes (or keeps) a framebuffer of the target's size and depth, cleared as a new back buffer is.
bool EnsureBuffer(Context::Buffer& b, const Surface* target) {
    const unsigned depthBits = DepthBitsOf(target);
    if (b.framebuffer && b.width == target->width && b.height == target->height && b.depthBits == depthBits)
        return true;
    if (!b.framebuffer) {
        glGenFramebuffers(1, &b.framebuffer);
        glGenRenderbuffers(1, &b.colour);
    }
    if (b.depth) glDeleteRenderbuffers(1, &b.depth);
    b.depth = 0;
    b.width = target->width;
    b.height = target->height;
    b.depthBits = depthBits;
    const auto w = static_cast<GLsizei>(b.width), h = static_cast<GLsizei>(b.height);
    glBindRenderbuffer(GL_RENDERBUFFER, b.colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, b.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, b.colour);
    if (depthBits) {
        glGenRenderbuffers(1, &b.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, b.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, w, h);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, b.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        b.width = b.height = 0;
        return false;
    }
    ClearNewFramebuffer(depthBits);
    return true;
}

bool Execute(const DamageTracker::Item& item) {
    if (item.clear) return ClearNow(item.state, item.flags, item.color, item.z);
    return DrawNow(item.state, item.type, item.vertexFormat, item.vertices.data(), item.vertexCount,
                   item.indices.data(), static_cast<DWORD>(item.indices.size()));
}

// Draws the waiting items whole, as they came; the rest of the frame is drawn as it comes.
void FlushPending() {
    Context& c = Ctx();
    if (!c.tracker.Pending()) return;
    c.clipOn = false;
    for (size_t i = 0; i < c.tracker.Count(); ++i) Execute(c.tracker.At(i));
    c.tracker.MarkFlushed();
}

// While checking, every clear and draw also goes at once into the reference picture.
template <typename Step>
void DrawReference(const Surface* target, Step step) {
    Context& c = Ctx();
    if (!G().damageCheck || !EnsureBuffer(c.reference, target)) return;
    c.redirect = c.reference.framebuffer;
    step();
    c.redirect = 0;
}

std::vector<std::uint8_t> ReadBuffer(GLuint framebuffer, DWORD width, DWORD height) {
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
    return pixels;
}

struct Shown {
    bool all = true;
    std::vector<DamageRect> rects; // back-buffer pixels, y downwards
};

// Ends the kept frame: draws what its plan asks into the back buffer and tells what to show.
Shown RenderTracked(Surface* backBuffer) {
    Context& c = Ctx();
    Shown shown;
    if (!BindTarget(backBuffer)) {
        c.tracker.Reset();
        return shown;
    }
    const bool depth = DepthBitsOf(backBuffer) != 0;
    DamageTracker::Plan plan = c.tracker.EndFrame(backBuffer, depth);
    c.clipOn = false;
    if (plan.drawAll)
        for (size_t i = 0; i < c.tracker.Count(); ++i) Execute(c.tracker.At(i));
    if (plan.cacheBuild) {
        if (EnsureBuffer(c.cache, backBuffer)) {
            c.redirect = c.cache.framebuffer;
            for (size_t i = 0; i < plan.cacheBuild; ++i) Execute(c.tracker.At(i));
            c.redirect = 0;
        } else {
            c.tracker.DropCache();
            plan.cacheUse = 0;
        }
    }
    const GLint height = static_cast<GLint>(backBuffer->height);
    if (plan.cacheUse && !plan.rects.empty()) ++c.check.cachedFrames;
    for (const DamageRect& r : plan.rects) {
        c.clip[0] = r.left;
        c.clip[1] = height - r.bottom;
        c.clip[2] = r.right - r.left;
        c.clip[3] = r.bottom - r.top;
        size_t first = 0;
        if (plan.cacheUse) {
            // The unchanged bottom of the frame, colour and depth, in one copy.
            glDisable(GL_SCISSOR_TEST);
            glBindFramebuffer(GL_READ_FRAMEBUFFER, c.cache.framebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, backBuffer->glFramebuffer);
            glBlitFramebuffer(c.clip[0], c.clip[1], r.right, height - r.top, c.clip[0], c.clip[1], r.right,
                              height - r.top, GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT : 0), GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, backBuffer->glFramebuffer);
            first = plan.cacheUse;
        }
        c.clipOn = true;
        for (size_t i = first; i < c.tracker.Count(); ++i)
            if (c.tracker.At(i).bounds.Intersects(r)) Execute(c.tracker.At(i));
        c.clipOn = false;
    }
    glDisable(GL_SCISSOR_TEST);
    c.tracker.FinishFrame();
    shown.all = plan.presentAll;
    shown.rects = std::move(plan.rects);
    return shown;
}

void CheckBackBuffer(Surface* backBuffer) {
    Context& c = Ctx();
    if (!G().damageCheck || !c.reference.framebuffer || !BindTarget(backBuffer)) return;
    ForgetApplied();
    const auto drawn = ReadBuffer(backBuffer->glFramebuffer, backBuffer->width, backBuffer->height);
    const auto whole = ReadBuffer(c.reference.framebuffer, backBuffer->width, backBuffer->height);
    ++c.check.frames;
    if (drawn != whole) ++c.check.mismatches;
}

// The window's image against the reference picture presented whole (scaled and letterboxed into a buffer of
// the window's size where it does not fill the window), top row first there.
void CheckWindowImage(Surface* backBuffer) {
    Context& c = Ctx();
    if (!G().damageCheck || !c.reference.framebuffer || !c.lastThroughImage) return;
    const int backWidth = static_cast<int>(backBuffer->width), backHeight = static_cast<int>(backBuffer->height);
    const Placement p = PlaceBackBuffer(c.handle, c.window, backWidth, backHeight);
    const int width = p.drawableWidth, height = p.drawableHeight;
    std::vector<std::uint8_t> whole;
    if (p.x == 0 && p.y == 0 && p.width == width && p.height == height && width == backWidth && height == backHeight) {
        whole = ReadBuffer(c.reference.framebuffer, backBuffer->width, backBuffer->height);
    } else {
        Context::Buffer scaled;
        bool fresh = false;
        if (width <= 0 || height <= 0 || !EnsureColourBuffer(scaled, width, height, fresh)) return;
        ScaleInto(scaled.framebuffer, c.reference.framebuffer, p, backWidth, backHeight, nullptr);
        whole = ReadBuffer(scaled.framebuffer, scaled.width, scaled.height);
        glDeleteFramebuffers(1, &scaled.framebuffer);
        glDeleteRenderbuffers(1, &scaled.colour);
    }
    ForgetApplied();
    SDL_Surface* image = SDL_GetWindowSurface(c.window);
    if (!image || (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0)) return;
    bool same = image->w == width && image->h == height;
    for (int y = 0; same && y < height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(image->pixels) + static_cast<size_t>(y) * static_cast<size_t>(image->pitch);
        const std::uint8_t* expected = &whole[static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) * 4];
        for (int x = 0; same && x < width; ++x)
            same = std::memcmp(row + x * 4, expected + x * 4, 3) == 0;
    }
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    ++c.check.windowFrames;
    if (!same) ++c.check.windowMismatches;
}

// Puts a held level's state in place and returns the one it replaces; the set of dropped levels follows.
Context::HeldLevel PutLevel(Surface* s, Context::HeldLevel state) {
    Context& c = Ctx();
    Context::HeldLevel was{std::move(s->memory), s->memoryDropped, s->dirty, s->locked};
    s->memory = std::move(state.memory);
    s->memoryDropped = state.dropped;
    s->dirty = state.dirty;
    s->locked = state.locked;
    if (s->memoryDropped)
        c.droppedLevels.insert(s);
    else
        c.droppedLevels.erase(s);
    return was;
}

// The draws that waited while another thread wrote textures they read are drawn with what the textures held
// before (as they would have been drawn on this thread), then the levels take their new contents. Context
// thread only; every entry point that may draw, upload or read back calls it first.
void DrawForHeldLevels() {
    Context& c = Ctx();
    if (c.heldLevels.empty()) return;
    std::map<Surface*, Context::HeldLevel> held;
    held.swap(c.heldLevels);
    std::vector<std::pair<Surface*, Context::HeldLevel>> written;
    for (auto& [s, before] : held) {
        if (s->memory == before.memory && s->memoryDropped == before.dropped && s->dirty == before.dirty) continue;
        written.emplace_back(s, PutLevel(s, std::move(before)));
    }
    FlushPending();
    for (auto& [s, now] : written) {
        PutLevel(s, std::move(now));
        if (s->dirty && !s->locked) c.pendingUploads.insert(s); // drawing the old contents uploaded them
    }
}

bool Clear(const DrawState& device, DWORD flags, D3DCOLOR color, float z) {
    if (!OnContextThread()) return false;
    Context& c = Ctx();
    DrawForHeldLevels();
    if (!Tracking()) {
        FlushPending();
        c.tracker.Reset();
        return ClearNow(device, flags, color, z);
    }
    DrawReference(device.target, [&] { ClearNow(device, flags, color, z); });
    if (c.tracker.Count() >= kMaxPendingItems) FlushPending();
    return c.tracker.RecordClear(device, flags, color, z) ? ClearNow(device, flags, color, z) : true;
}

bool Draw(const DrawState& device, D3DPRIMITIVETYPE type, DWORD vertexFormat, const void* vertices, DWORD vertexCount,
          const WORD* indices, DWORD indexCount) {
    if (!OnContextThread()) return false;
    Context& c = Ctx();
    DrawForHeldLevels();
    if (!Tracking()) {
        FlushPending();
        c.tracker.Reset();
        return DrawNow(device, type, vertexFormat, vertices, vertexCount, indices, indexCount);
    }
    DrawReference(device.target,
                  [&] { DrawNow(device, type, vertexFormat, vertices, vertexCount, indices, indexCount); });
    if (c.tracker.Count() >= kMaxPendingItems) FlushPending();
    if (c.tracker.RecordDraw(device, type, vertexFormat, vertices, vertexCount, indices, indexCount))
        return DrawNow(device, type, vertexFormat, vertices, vertexCount, indices, indexCount);
    return true;
}

void TextureWriting(Surface* top) {
    Context& c = Ctx();
    if (OnContextThread()) {
        DrawForHeldLevels();
        if (c.tracker.Uses(top)) FlushPending();
        return;
    }
    // Off the context thread the waiting draws cannot be drawn now: each level keeps what it holds for them
    // (a write copies a block still held, see Surface::Writable).
    if (!c.tracker.Uses(top)) return;
    for (Surface* s = top; s; s = s->next)
        c.heldLevels.try_emplace(s, Context::HeldLevel{s->memory, s->memoryDropped, s->dirty, s->locked});
}

void TargetsLost() {
    Context& c = Ctx();
    c.tracker.Invalidate();
    c.imageCurrent = false;
}

void ResetDamageCheck() { Ctx().check = {}; }

D3D7Test::DamageCheck GetDamageCheck() { return Ctx().check; }

int LevelsGivenUp() { return static_cast<int>(Ctx().droppedLevels.size()); }

bool Present(Surface* backBuffer, HWND handle, bool vsync) {
    if (!OnContextThread()) return false;
    Context& c = Ctx();
    auto* window = handle ? static_cast<SDL_Window*>(SdlWindowOf(handle)) : c.window;
    if (window != c.window) return false;
    DrawForHeldLevels();
    FlushDead();
    Shown shown;
    if (Tracking() || c.tracker.Count()) shown = RenderTracked(backBuffer);
    CheckBackBuffer(backBuffer);
    if (windowDisturbed.exchange(false)) c.imageCurrent = false;
    const bool again = c.lastPresented == backBuffer && c.imageCurrent;
    if (again && !shown.all && shown.rects.empty()) {
        // Nothing changed: nothing to draw or show, and the frame is paced as any other. Levels the loading
        // thread wrote go up all the same, or a loading screen that stands still would keep them all in
        // memory until it ends.
        ++c.check.emptyPresents;
        TellFirstFrame();
        UploadPending();
        FramePacer::AfterSwap(window, vsync);
        return true;
    }
    const bool partial = again && !shown.all && c.lastThroughImage;
    c.lastThroughImage = CopyToWindowImage(backBuffer, partial ? &shown.rects : nullptr);
    if (c.lastThroughImage && partial) ++c.check.partialPresents;
    if (!c.lastThroughImage) {
        if (!BlitToWindow(backBuffer)) return false;
        const int interval = vsync ? 1 : 0;
        if (interval != c.swapInterval) {
            SDL_GL_SetSwapInterval(interval);
            c.swapInterval = interval;
        }
        SDL_GL_SwapWindow(window);
    }
    c.imageCurrent = true;
    CheckWindowImage(backBuffer);
    TellFirstFrame();
    UploadPending(); // once the frame is out, in time the pacing would wait anyway
    FramePacer::AfterSwap(window, vsync);
    c.lastPresented = backBuffer;
    return true;
}

bool ReadFrame(std::uint32_t& width, std::uint32_t& height, std::vector<std::uint8_t>& pixels) {
    Context& c = Ctx();
    if (!OnContextThread() || !c.lastPresented) return false;
    DrawForHeldLevels();
    FlushPending(); // what the frame drew so far is in the back buffer, as without tracking
    Surface* source = c.lastPresented;
    if (!BindTarget(source)) return false;
    const int backWidth = static_cast<int>(source->width), backHeight = static_cast<int>(source->height);
    const Placement p = PlaceBackBuffer(c.handle, c.window, backWidth, backHeight);
    const int w = p.drawableWidth, h = p.drawableHeight;
    if (w <= 0 || h <= 0) return false;
    c.applied.valid = false;
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    const bool exact = p.width == backWidth && p.height == backHeight;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source->glFramebuffer);
    glBlitFramebuffer(0, 0, backWidth, backHeight, p.x, p.y, p.x + p.width, p.y + p.height, GL_COLOR_BUFFER_BIT,
                      exact ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data()); // bottom row first
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    return true;
}

bool ReadWindowImage(std::uint32_t& width, std::uint32_t& height, std::vector<std::uint8_t>& pixels) {
    Context& c = Ctx();
    if (!OnContextThread() || !c.lastThroughImage) return false;
    SDL_Surface* image = SDL_GetWindowSurface(c.window);
    if (!image || (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0)) return false;
    width = static_cast<std::uint32_t>(image->w);
    height = static_cast<std::uint32_t>(image->h);
    pixels.resize(static_cast<size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width * 4],
                    static_cast<const std::uint8_t*>(image->pixels) + static_cast<size_t>(y) * static_cast<size_t>(image->pitch),
                    static_cast<size_t>(width) * 4);
    if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
    return true;
}

void LevelWritten(Surface* surface) {
    if (surface->kind != SurfaceKind::Texture || surface->locked || G().backend != D3D7Test::Backend::OpenGL) return;
    if (!OnContextThread()) {
        // The loading thread fills a level's textures behind a loading screen, whose presents have time to
        // spare: uploaded there, they do not all weigh on the level's first frame.
        Ctx().pendingUploads.insert(surface);
        return;
    }
    // A level OpenGL does not hold yet stays in its memory until its first draw uploads it (UploadAndBind),
    // held once either way: most textures are loaded ahead of their first draw, and the game's start should
    // not wait for the uploads of pictures it does not show. One OpenGL holds goes up now, so the old
    // contents there are not held beside the new.
    const Surface* top = surface->top;
    const unsigned generation = Ctx().generation;
    if (surface->glLevelGeneration != generation || top->glGeneration != generation || !top->glTexture) return;
    DrawForHeldLevels();
    UploadWritten(surface);
}

bool RestoreMemory(Surface* surface, bool content) {
    if (!surface->memoryDropped) return true;
    if (content) {
        if (!OnContextThread()) return false;
        DrawForHeldLevels();
        ReadBackLevel(surface);
        return true;
    }
    surface->memory.reset(); // made zeroed on first use
    surface->memoryDropped = false;
    Ctx().droppedLevels.erase(surface);
    return true;
}

} // namespace Executor
} // namespace Platform::D3D7Detail
