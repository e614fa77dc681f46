// Sections: GL helpers · GPU mirrors · Initialize · frame preparation · passes (shadow, sky, meshes,
// lines, 2-D) · read-back.
#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/detail/Shaders.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h> // WebGL 2: always GL ES 3.0
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace engine {

// ================================================================================ GL helpers
namespace {

// Builds one shader stage and returns its GL name, or 0 with the driver's log in `error`. A failed
// shader is deleted here, so the caller has nothing to release; `error` is left untouched on
// success.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The driver cuts the log to the buffer and terminates it, so a longer message loses only
        // its tail.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds a program from two stages that share one header. The header goes in front of both sources
// because `#version` has to come before any other GLSL code. Returns 0 with `error` filled when
// either stage or the link fails, with whatever was created up to then released.
GLuint Link(const std::string& header, const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (!vs)
        return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    // The vertex shader already exists at this point and no program owns it yet, so it has to be
    // deleted by hand.
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes. Doing this
    // before the status check covers the success and failure paths alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Drops alpha and multiplies the channels, so a light of colour 0.5 and intensity 2 reaches the
// shader as 1.0. It writes to the program in use, so glUseProgram must come first.
void SetRgb(GLint location, Rgba c, float scale = 1.0f) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

constexpr GLuint kInstanceAttribute = 3; // 3..5 the world matrix's rows, 6 the colour
// Three rows and a colour give attributes 3, 4, 5 and 6. Upload sets their divisors, while
// PointInstances and ConstantInstance feed them, so a change to the layout has to reach all three.
constexpr GLuint kInstanceAttributes = 4;

} // namespace

// ================================================================================ GPU mirrors
struct Renderer::Impl {
    // The GL copy of one mesh. `version` is the resource version last uploaded; Mesh compares it
    // with the current one to decide whether to upload again.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
    };
    struct GpuTexture {
        GLuint texture = 0;
        uint32_t version = 0;
    };
    // Locations in the lit program only. A name the linker dropped gives -1, which glUniform calls
    // ignore without an error.
    struct LitUniforms {
        GLint viewProjection, lightViewProjection, normalBias, lightDirection, lightColor, ambientSky,
            ambientGround, fogColor, fog, camera, unlit, shadowMode, shadowStrength, shadowTexel, depthBias,
            shadowFade, shadowMap;
    };

    bool gles = false;
    GLuint lit = 0, shadow = 0, sky = 0, ui = 0;
    LitUniforms u{};
    GLint shadowViewProjection = -1, skyTop = -1, skyHorizon = -1, uiTransform = -1, uiImage = -1,
          uiFont = -1;
    // Core profiles refuse to draw with no vertex array bound, so the sky, which has no vertex
    // data, binds this empty one.
    GLuint emptyVao = 0;
    GLuint instanceVbo = 0;
    // Size in bytes of the storage behind instanceVbo, not a number of instances. UploadInstances
    // only ever raises it.
    size_t instanceCapacity = 0;
    GLuint shadowFbo = 0, shadowDepth = 0;
    int shadowResolution = 0;
    GpuMesh lines;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    std::vector<GpuMesh> meshes;      // by MeshId - 1
    std::vector<GpuTexture> textures; // by TextureId - 1

    // Needs the GL context to be current still. It also serves an Impl that Initialize gave up on
    // halfway: the names not yet created are 0, and GL's delete calls skip 0.
    ~Impl() {
        for (GpuMesh& m : meshes)
            Free(m);
        Free(lines);
        for (GpuTexture& t : textures)
            glDeleteTextures(1, &t.texture);
        GLuint buffers[] = {instanceVbo, uiVbo, uiIbo};
        glDeleteBuffers(3, buffers);
        GLuint arrays[] = {emptyVao, uiVao};
        glDeleteVertexArrays(2, arrays);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowDepth);
        for (GLuint p : {lit, shadow, sky, ui})
            glDeleteProgram(p);
    }

    static void Free(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        GLuint buffers[] = {m.vbo, m.ibo};
        glDeleteBuffers(2, buffers);
        // Resetting the names and the version turns the entry back into one that was not uploaded,
        // so a later Upload would create its objects anew.
        m = {};
    }

    // Uploads (or refreshes) a mesh into a VAO with the vertex layout of engine::Vertex.
    static void Upload(GpuMesh& m, const MeshData& data, GLenum usage) {
        // Objects and layout are set up once per mesh. The vertex array remembers the attribute
        // pointers, the divisors and the index buffer binding, so later refreshes replace only the
        // data.
        if (!m.vao) {
            glGenVertexArrays(1, &m.vao);
            glGenBuffers(1, &m.vbo);
            glGenBuffers(1, &m.ibo);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                  (void*)offsetof(Vertex, position));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
            glEnableVertexAttribArray(2);
            // Colours are stored as bytes and normalized, so 255 arrives in the shader as 1.0.
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                  (void*)offsetof(Vertex, color));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
            // A divisor of 1 steps attributes 3 to 6 once per instance instead of once per vertex.
            // Their pointers are not set here, since they depend on which batch is drawn.
            for (GLuint a = kInstanceAttribute; a < kInstanceAttribute + kInstanceAttributes; ++a)
                glVertexAttribDivisor(a, 1);
        }
        // Binding the vertex array also brings back its index buffer, which the second
        // glBufferData below writes to. GL_ARRAY_BUFFER is not part of that state and has to be
        // bound separately.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, data.vertices.size() * sizeof(Vertex), data.vertices.data(), usage);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(),
                     usage);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
    }

    // Returns the GL copy of a mesh, uploading it on first use or after a change; null when the
    // resources do not know the id. The pointer leads into `meshes`, so a later call that grows
    // the vector can invalidate it.
    GpuMesh* Mesh(const RenderResources& res, MeshId id) {
        const MeshData* data = res.GetMesh(id);
        if (!data)
            return nullptr;
        // Ids count from 1: id 3 grows the table to at least three entries and uses index 2.
        // Entries skipped on the way stay empty until their own mesh is asked for.
        if (meshes.size() < id.value)
            meshes.resize(id.value);
        GpuMesh& m = meshes[id.value - 1];
        uint32_t version = res.MeshVersion(id);
        // A new entry holds version 0, so it uploads as soon as the resources report any other
        // number. An unchanged mesh costs only this comparison.
        if (m.version != version) {
            Upload(m, *data, GL_STATIC_DRAW);
            m.version = version;
        }
        return &m;
    }

    // Works like Mesh, but a missing or empty image falls back to the white texture, which must
    // itself exist and have pixels or this call would not end. An upload binds the texture to the
    // active unit, so callers choose the unit first.
    GLuint Texture(const RenderResources& res, TextureId id) {
        const Image* image = res.GetTexture(id);
        if (!image || image->Empty())
            return Texture(res, res.WhiteTexture());
        if (textures.size() < id.value)
            textures.resize(id.value);
        GpuTexture& t = textures[id.value - 1];
        uint32_t version = res.TextureVersion(id);
        if (t.version != version) {
            const TextureOptions& o = *res.GetTextureOptions(id);
            if (!t.texture)
                glGenTextures(1, &t.texture);
            glBindTexture(GL_TEXTURE_2D, t.texture);
            // Rows are tightly packed. With GL's default alignment of 4, a one-channel image 5
            // pixels wide would be read as 8 bytes per row and come out skewed.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const bool mono = image->channels == 1;
            glTexImage2D(GL_TEXTURE_2D, 0, mono ? GL_R8 : GL_RGBA8, image->width, image->height, 0,
                         mono ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, image->pixels.data());
            GLint mag = o.linearFilter ? GL_LINEAR : GL_NEAREST;
            // A mipmap filter is chosen only when mipmaps are generated. Without the smaller
            // levels such a filter would make the texture incomplete, and it would sample as
            // black.
            GLint min =
                o.mipmaps ? (o.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST) : mag;
            // Has to follow glTexImage2D, because the smaller levels are computed from the level
            // just uploaded.
            if (o.mipmaps)
                glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
            GLint wrap = o.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            t.version = version;
        }
        return t.texture;
    }

    // Creates the depth map and its framebuffer, or resizes them under the same GL names. It
    // leaves the default framebuffer bound and the depth texture bound on the active unit, so a
    // caller drawing into the map must bind shadowFbo afterwards.
    void EnsureShadowMap(int resolution) {
        if (shadowFbo && shadowResolution == resolution)
            return;
        if (!shadowDepth)
            glGenTextures(1, &shadowDepth);
        glBindTexture(GL_TEXTURE_2D, shadowDepth);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        // Hardware comparison with linear filtering: every tap is already a 2×2 soft lookup.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        // A lookup yields 1 where the tested depth is no farther than the stored one, meaning lit,
        // and 0 where something nearer to the light was drawn.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        if (!shadowFbo)
            glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowDepth, 0);
        GLenum none = GL_NONE;
        // The map has no colour attachment, so colour drawing and reading are turned off. Both
        // settings are stored in the framebuffer object bound above.
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            LogError("Renderer: the shadow framebuffer is incomplete; shadows will be missing");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Recorded even when the framebuffer is incomplete, so the error is logged once per resize
        // and not on every frame.
        shadowResolution = resolution;
    }

    // Whether a batch's mesh is not on the GPU as it stands (never uploaded, or changed since).
    bool HasStaleMesh(const RenderResources& res, const DrawList& draws) const {
        const auto stale = [&](const DrawBatch& batch) {
            if (!res.GetMesh(batch.mesh))
                return false;
            // The size test comes first because the table may not reach this id yet: with two
            // entries, id 5 counts as stale without index 4 being read.
            return batch.mesh.value > meshes.size() ||
                   meshes[batch.mesh.value - 1].version != res.MeshVersion(batch.mesh);
        };
        return std::any_of(draws.Batches().begin(), draws.Batches().end(), stale) ||
               std::any_of(draws.ShadowBatches().begin(), draws.ShadowBatches().end(), stale);
    }

    // Puts the instances of all batches into one buffer; each batch later finds its part through
    // firstInstance. Must run before DrawScene, and a warming pass in the same frame reuses the
    // data.
    void UploadInstances(const std::vector<InstanceData>& instances) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        size_t bytes = instances.size() * sizeof(InstanceData);
        if (bytes > instanceCapacity) {
            // Growth at least doubles: from 1000 bytes, a need of 1200 gives 2000 and a need of
            // 5000 gives 5000. A slowly growing scene therefore does not change the buffer's size
            // every frame.
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
        } else {
            // Orphan the old storage so the driver need not wait for last frame's draws.
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes)
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    }

    // Aims attributes 3 to 6 at a batch's first instance. The offset is part of the pointers
    // because GL 3.3 and ES 3.0 have no base-instance draw. The pointers take the buffer bound to
    // GL_ARRAY_BUFFER, so instanceVbo must be bound, and the mesh's vertex array too.
    static void PointInstances(size_t firstInstance) {
        const size_t base = firstInstance * sizeof(InstanceData);
        for (GLuint i = 0; i < 3; ++i) {
            glEnableVertexAttribArray(kInstanceAttribute + i);
            // Each row is four floats, 16 bytes, so row 2 starts 32 bytes after the first row of
            // the same instance.
            glVertexAttribPointer(kInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  (void*)(base + offsetof(InstanceData, rows) + i * sizeof(Vec4)));
        }
        glEnableVertexAttribArray(kInstanceAttribute + 3);
        glVertexAttribPointer(kInstanceAttribute + 3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(InstanceData),
                              (void*)(base + offsetof(InstanceData, color)));
    }

    // One object's instance data as constant attributes: the draw-per-object path and lines.
    static void ConstantInstance(const InstanceData& instance) {
        for (GLuint i = 0; i < 3; ++i) {
            // A constant value is used only while the attribute's array is disabled. That switch
            // belongs to the bound vertex array, so this runs after the mesh is bound, and
            // PointInstances turns the arrays on again.
            glDisableVertexAttribArray(kInstanceAttribute + i);
            glVertexAttrib4fv(kInstanceAttribute + i, &instance.rows[i][0]);
        }
        glDisableVertexAttribArray(kInstanceAttribute + 3);
        Rgba c = instance.Color();
        glVertexAttrib4f(kInstanceAttribute + 3, c.r, c.g, c.b, c.a);
    }
};

Renderer::Renderer(RenderResources& resources) : _resources(resources) {}
// Defined here and not in the header because destroying the unique pointer needs the complete Impl
// type.
Renderer::~Renderer() = default;

// ================================================================================ Initialize
bool Renderer::Initialize(std::string& error) {
    // Everything is built in a local object and moved to _impl only at the end. After a failure
    // _impl is unchanged, so a renderer that was not set up before keeps drawing nothing.
    auto impl = std::make_unique<Impl>();
#ifdef __EMSCRIPTEN__
    impl->gles = true;
    const int version = 30;
#else
    impl->gles = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
#endif
    // Versions are ten times the major number plus the minor: 32 on desktop is refused and
    // reported as "OpenGL 3.2", while 30 on ES is accepted.
    if ((impl->gles && version < 30) || (!impl->gles && version < 33)) {
        error = "OpenGL " + std::string(impl->gles ? "ES " : "") + std::to_string(version / 10) + "." +
                std::to_string(version % 10) + " is too old (need GL 3.3 or GL ES 3.0)";
        return false;
    }
    // ES has no default float precision in fragment shaders and none for shadow samplers, so its
    // header declares them; the desktop header needs only the version.
    const std::string header = impl->gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                                            "precision highp sampler2DShadow;\n"
                                          : "#version 330 core\n";
    struct {
        GLuint* program;
        const char* vs;
        const char* fs;
        const char* name;
    } programs[] = {{&impl->lit, detail::kLitVertex, detail::kLitFragment, "lit"},
                    {&impl->shadow, detail::kShadowVertex, detail::kShadowFragment, "shadow"},
                    {&impl->sky, detail::kSkyVertex, detail::kSkyFragment, "sky"},
                    {&impl->ui, detail::k2DVertex, detail::k2DFragment, "2-D"}};
    for (auto& p : programs) {
        std::string why;
        *p.program = Link(header, p.vs, p.fs, why);
        if (!*p.program) {
            error = std::string("the ") + p.name + " shader does not build: " + why;
            return false;
        }
    }
    auto& u = impl->u;
    GLuint l = impl->lit;
    u.viewProjection = glGetUniformLocation(l, "uViewProjection");
    u.lightViewProjection = glGetUniformLocation(l, "uLightViewProjection");
    u.normalBias = glGetUniformLocation(l, "uNormalBias");
    u.lightDirection = glGetUniformLocation(l, "uLightDirection");
    u.lightColor = glGetUniformLocation(l, "uLightColor");
    u.ambientSky = glGetUniformLocation(l, "uAmbientSky");
    u.ambientGround = glGetUniformLocation(l, "uAmbientGround");
    u.fogColor = glGetUniformLocation(l, "uFogColor");
    u.fog = glGetUniformLocation(l, "uFog");
    u.camera = glGetUniformLocation(l, "uCamera");
    u.unlit = glGetUniformLocation(l, "uUnlit");
    u.shadowMode = glGetUniformLocation(l, "uShadowMode");
    u.shadowStrength = glGetUniformLocation(l, "uShadowStrength");
    u.shadowTexel = glGetUniformLocation(l, "uShadowTexel");
    u.depthBias = glGetUniformLocation(l, "uDepthBias");
    u.shadowFade = glGetUniformLocation(l, "uShadowFade");
    u.shadowMap = glGetUniformLocation(l, "uShadowMap");
    impl->shadowViewProjection = glGetUniformLocation(impl->shadow, "uLightViewProjection");
    impl->skyTop = glGetUniformLocation(impl->sky, "uTop");
    impl->skyHorizon = glGetUniformLocation(impl->sky, "uHorizon");
    impl->uiTransform = glGetUniformLocation(impl->ui, "uTransform");
    impl->uiImage = glGetUniformLocation(impl->ui, "uImage");
    impl->uiFont = glGetUniformLocation(impl->ui, "uFont");

    glGenVertexArrays(1, &impl->emptyVao);
    glGenBuffers(1, &impl->instanceVbo);

    glGenVertexArrays(1, &impl->uiVao);
    glGenBuffers(1, &impl->uiVbo);
    glGenBuffers(1, &impl->uiIbo);
    // The index buffer is bound while uiVao is, so it becomes part of it. Draw2D only has to bind
    // uiVao to get both the layout and the indices back.
    glBindVertexArray(impl->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl->uiIbo);
    struct Attribute {
        GLint size;
        GLenum type;
        GLboolean normalized;
        size_t offset;
    } attributes[] = {{2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, position)},
                      {2, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, uv)},
                      {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex2D, color)},
                      {4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex2D, outline)},
                      {4, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, shape)},
                      {4, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, params)},
                      {4, GL_FLOAT, GL_FALSE, offsetof(Vertex2D, clip)}};
    // A position in the table is the attribute number, 0 to 6, so the order has to match the
    // inputs of the 2-D vertex shader.
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, attributes[i].type, attributes[i].normalized,
                              sizeof(Vertex2D), (void*)attributes[i].offset);
    }
    glBindVertexArray(0);
    // GL keeps an error until it is read, so this also picks up one raised by GL calls made before
    // Initialize.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    _impl = std::move(impl);
    return true;
}

std::string Renderer::Description() const {
    if (!_impl)
        return "no renderer";
    // glGetString returns null on failure, for instance without a current context, and a
    // std::string must not be built from null.
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " on " + text(GL_RENDERER);
}

bool Renderer::IsGles() const {
    return _impl && _impl->gles;
}

void Renderer::Finish() {
    if (_impl)
        glFinish();
}

// ================================================================================ frame preparation
ShadowPlan PrepareFrame(RenderFrame& frame, const RenderResources& resources) {
    // Makes no GL calls of its own. The caster volume is first the plan's own and is narrowed only
    // when the frame says where receivers are; the draw list then gets it as its second culling
    // volume, or null when shadows are off.
    ShadowPlan plan = PlanShadows(frame.camera, frame.light, frame.shadows);
    if (plan.enabled && frame.shadowReceivers)
        plan.casterVolume = FitCastersToReceivers(plan, frame.camera, *frame.shadowReceivers);
    if (frame.draws)
        frame.draws->Build(resources, frame.camera.GetFrustum(), plan.enabled ? &plan.casterVolume : nullptr);
    return plan;
}

// ================================================================================ passes
void Renderer::Render(RenderFrame& frame, int width, int height) {
    _stats = {};
    if (!_impl || width <= 0 || height <= 0)
        return;
    Impl& g = *_impl;
    // Set before PrepareFrame, which plans the shadows and takes the culling frustum from this
    // same camera.
    frame.camera.viewportSize = Vec2(width, height);
    const ShadowPlan plan = PrepareFrame(frame, _resources);
    // Stands in when the frame has no draw list. PrepareFrame leaves it alone, so it is not built
    // and brings no batches.
    static DrawList empty;
    DrawList& draws = frame.draws ? *frame.draws : empty;
    g.UploadInstances(draws.Instances());

    // A screen overlay with an opaque rectangle over the whole viewport (a loading screen) hides the
    // scene and the overlays before it.
    size_t firstScreen = 0;
    // Searches from the topmost overlay down and stops at the first that covers everything. With
    // four overlays and number 2 covering, the scene and overlays 0 and 1 are skipped, and 2 and 3
    // are drawn.
    for (size_t i = frame.screen.size(); i-- > 0;)
        if (frame.screen[i].batch &&
            HidesViewport(*frame.screen[i].batch, frame.screen[i].transform, Vec2(width, height))) {
            firstScreen = i;
            _stats.sceneHidden = true;
            break;
        }
    if (!_stats.sceneHidden) {
        DrawScene(frame, plan, draws, width, height, false);
    } else {
        glViewport(0, 0, width, height);
        const Rgba& sky = frame.environment.skyHorizon;
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // ---- the screen's 2-D, over everything
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that blending does not thin out the target: half-transparent
    // over opaque gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (size_t i = firstScreen; i < frame.screen.size(); ++i)
        Draw2D(frame.screen[i]);

    // A hidden scene that brings meshes the GPU lacks is drawn where no pixel is, so uploads and
    // shader variants are done before it shows. After a flush: the driver may draw what shows
    // meanwhile.
    if (_stats.sceneHidden && g.HasStaleMesh(_resources, draws)) {
        glFlush();
        // Drawing records the uploaded versions, so the following hidden frames skip this pass
        // until another mesh is new or changed.
        DrawScene(frame, plan, draws, width, height, true);
        glViewport(0, 0, width, height);
        _stats.sceneWarmed = true;
    }

    // The next frame depends on these resets. glClear leaves depth alone while the depth mask is
    // off, and DrawScene does not turn blending off before its opaque meshes.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    // Sky, lines and 2-D add to drawCalls directly, while mesh and shadow draws have counters of
    // their own that join the total here. Draws from a warming pass are included.
    _stats.drawCalls += _stats.meshDrawCalls + _stats.shadowDrawCalls;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        static int reported = 0;
        // Logs at most five times per process, so an error that repeats every frame cannot flood
        // the log. The count is shared by all renderers.
        if (reported++ < 5)
            LogError("Renderer: GL error " + std::to_string(e) + " during the frame");
    }
}

// Shadow map, sky, meshes, lines, transparent looks and world-space 2-D into a viewport of
// `width`×`height` pixels of the default framebuffer. `warming` draws one instance of each batch with
// the same meshes and states, off the framebuffer (one pixel of the shadow map), clearing nothing.
void Renderer::DrawScene(const RenderFrame& frame, const ShadowPlan& plan, const DrawList& draws, int width,
                         int height, bool warming) {
    Impl& g = *_impl;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Faces wind (b-a)×(c-a) outward in a +X right, +Y up, +Z forward world, which GL's flip of Z
    // turns clockwise on screen.
    glFrontFace(GL_CW);

    // ---- shadow map
    if (plan.enabled) {
        // Comes before the framebuffer is bound, because a resize ends with the default
        // framebuffer bound. It also sets shadowResolution, which the viewport and the texel size
        // below read.
        g.EnsureShadowMap(frame.shadows.resolution);
        glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFbo);
        glViewport(0, 0, warming ? 1 : g.shadowResolution, warming ? 1 : g.shadowResolution);
        // A warming pass arrives here from the 2-D drawing with depth writes off, and both the
        // clear and the casters need them on.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(g.shadow);
        glUniformMatrix4fv(g.shadowViewProjection, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths a little away from the light, more on faces that are steep to it,
        // so that lit surfaces do not shadow themselves.
        glPolygonOffset(1.5f, 2.0f);
        glDisable(GL_CULL_FACE); // thin ground pieces and open shapes cast from both sides
        for (const DrawBatch& batch : draws.ShadowBatches())
            DrawMeshBatch(draws, batch, true, warming);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    glDepthMask(GL_TRUE);
    if (warming) {
        glViewport(-1, -1, 1, 1); // no pixel of the window: what shows stays as drawn
    } else {
        glViewport(0, 0, width, height);
        const Rgba& sky = frame.environment.skyHorizon;
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // ---- sky
    if (frame.drawSky) {
        // The sky is painted first and leaves no depth behind, so whatever is drawn afterwards
        // covers it however far away it is.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(g.sky);
        SetRgb(g.skyTop, frame.environment.skyTop);
        SetRgb(g.skyHorizon, frame.environment.skyHorizon);
        glBindVertexArray(g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++_stats.drawCalls;
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    }

    // ---- meshes
    const Mat4 viewProjection = frame.camera.ViewProjection();
    glUseProgram(g.lit);
    glUniformMatrix4fv(g.u.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(g.u.lightViewProjection, 1, GL_FALSE, &plan.lightViewProjection[0][0]);
    glUniform1f(g.u.normalBias, plan.enabled ? plan.normalBias : 0.0f);
    Vec3 lightDir = glm::normalize(frame.light.direction);
    glUniform3f(g.u.lightDirection, lightDir.x, lightDir.y, lightDir.z);
    SetRgb(g.u.lightColor, frame.light.color, frame.light.intensity);
    SetRgb(g.u.ambientSky, frame.environment.ambientSky);
    SetRgb(g.u.ambientGround, frame.environment.ambientGround);
    SetRgb(g.u.fogColor, frame.environment.fogColor);
    glUniform2f(g.u.fog, frame.environment.fogStart, frame.environment.fogEnd);
    glUniform3f(g.u.camera, frame.camera.position.x, frame.camera.position.y, frame.camera.position.z);
    glUniform1f(g.u.shadowStrength, std::clamp(frame.shadows.strength, 0.0f, 1.0f));
    // The size of one map texel in texture coordinates, such as 1/1024 for a 1024 map. The map may
    // still shrink to the token size below, but only with shadows off, when this is 0.
    glUniform1f(g.u.shadowTexel, plan.enabled ? 1.0f / g.shadowResolution : 0.0f);
    glUniform1f(g.u.depthBias, plan.depthBias);
    glUniform2f(g.u.shadowFade, plan.fadeStart, plan.fadeEnd);
    glUniform1i(g.u.shadowMap, 2);
    glActiveTexture(GL_TEXTURE2);
    // Sampling an unbound shadow sampler is undefined on some drivers: bind the map even when off, a
    // token one (a full map is memory a device without shadows has no use for).
    if (!g.shadowDepth || (!plan.enabled && g.shadowResolution > 16))
        g.EnsureShadowMap(16);
    glBindTexture(GL_TEXTURE_2D, g.shadowDepth);
    glActiveTexture(GL_TEXTURE0);

    const auto& batches = draws.Batches();
    // Sets what differs between materials. A null material is drawn lit and without shadows. Mode
    // 0 means no shadow lookup; otherwise the mode is one more than the filter radius, so radius 0
    // gives 1 and radius 2 gives 3.
    auto setMaterial = [&](const Material* m) {
        bool unlit = m && m->shading == Shading::Unlit;
        glUniform1i(g.u.unlit, unlit ? 1 : 0);
        glUniform1i(g.u.shadowMode, plan.enabled && m && m->receiveShadows ? 1 + plan.filterRadius : 0);
    };
    for (size_t i = 0; i < draws.FirstTransparentBatch(); ++i) {
        setMaterial(_resources.GetMaterial(batches[i].material));
        DrawMeshBatch(draws, batches[i], false, warming);
    }

    // ---- blended: lines, transparent looks
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still tested against the opaque depth but write none, so one of them
    // cannot hide another drawn after it.
    glDepthMask(GL_FALSE);
    if (frame.lines && !frame.lines->indices.empty()) {
        glDisable(GL_CULL_FACE);
        // Lines carry no version and are uploaded on every frame that has them. Upload leaves
        // their vertex array bound, which both ConstantInstance and the draw call below rely on.
        Impl::Upload(g.lines, *frame.lines, GL_STREAM_DRAW);
        Impl::ConstantInstance(InstanceData{});
        glUniform1i(g.u.unlit, 1);
        glUniform1i(g.u.shadowMode, 0);
        glDrawElements(GL_TRIANGLES, g.lines.indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
        glEnable(GL_CULL_FACE);
    }
    // Goes through the batches in the order the draw list gives them. What is drawn later blends
    // over what came before, so they must not be regrouped by material here.
    for (size_t i = draws.FirstTransparentBatch(); i < batches.size(); ++i) {
        setMaterial(_resources.GetMaterial(batches[i].material));
        DrawMeshBatch(draws, batches[i], false, warming);
    }

    // ---- world-space 2-D, depth-tested
    glDisable(GL_CULL_FACE);
    for (const Overlay2D& overlay : frame.world)
        Draw2D(overlay);
}

// Draws one batch, either as a single instanced call or as one call per instance when _instancing
// is off. The program and its uniforms must already be set. A mesh that is unknown or has no
// indices is skipped and not counted.
void Renderer::DrawMeshBatch(const DrawList& draws, const DrawBatch& batch, bool shadowPass,
                             bool oneInstance) {
    Impl& g = *_impl;
    Impl::GpuMesh* mesh = g.Mesh(_resources, batch.mesh);
    if (!mesh || !mesh->indexCount)
        return;
    glBindVertexArray(mesh->vao);
    // Mesh attributes 0 to 2 keep the buffer they were set up with, so this binding affects only
    // the instance pointers set next.
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    int& counter = shadowPass ? _stats.shadowDrawCalls : _stats.meshDrawCalls;
    // Taking the minimum keeps an empty batch empty, where a plain 1 would draw an instance the
    // batch does not have.
    const uint32_t count = oneInstance ? std::min(batch.instanceCount, 1u) : batch.instanceCount;
    if (_instancing) {
        Impl::PointInstances(batch.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++counter;
    } else {
        const auto& instances = draws.Instances();
        for (uint32_t i = 0; i < count; ++i) {
            const InstanceData& inst = instances[batch.firstInstance + i];
            Impl::ConstantInstance(inst);
            glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
            ++counter;
        }
    }
    if (!shadowPass) {
        _stats.instances += static_cast<int>(count);
        // Shadow draws are left out, so triangles count what the camera passes submit: 300 indices
        // and 4 instances add 100 × 4 = 400.
        _stats.triangles += mesh->indexCount / 3 * static_cast<int>(count);
    }
}

// Uploads the whole batch once, then draws each command as a range of its indices, in order.
// Blending, culling and depth state are the caller's, which lets the same code serve depth-tested
// world canvases and screen overlays.
void Renderer::Draw2D(const Overlay2D& overlay) {
    Impl& g = *_impl;
    const Batch2D* b = overlay.batch;
    if (!b || b->Empty())
        return;
    glUseProgram(g.ui);
    glUniformMatrix4fv(g.uiTransform, 1, GL_FALSE, &overlay.transform[0][0]);
    glUniform1i(g.uiImage, 0);
    glUniform1i(g.uiFont, 1);
    glBindVertexArray(g.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.uiVbo);
    glBufferData(GL_ARRAY_BUFFER, b->Vertices().size() * sizeof(Vertex2D), b->Vertices().data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, b->Indices().size() * sizeof(uint32_t), b->Indices().data(),
                 GL_STREAM_DRAW);
    for (const DrawCommand2D& c : b->Commands()) {
        // The unit is chosen before Texture runs, since an upload in there binds to the active
        // unit and could otherwise replace the image of the other sampler. A command without an
        // image or font gets white in that slot.
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D,
                      g.Texture(_resources, c.texture ? c.texture : _resources.WhiteTexture()));
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.Texture(_resources, c.font ? c.font : _resources.WhiteTexture()));
        // With an index buffer bound, the last argument is a byte offset: firstIndex 6 starts at
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                       (void*)(c.firstIndex * sizeof(uint32_t)));
        ++_stats.drawCalls;
    }
    // Leaves unit 0 active, so later texture work does not land on the font's unit.
    glActiveTexture(GL_TEXTURE0);
}

// ================================================================================ read-back
Image Renderer::ReadPixels(int width, int height) const {
    Image image(width, height, 4);
    if (!_impl || width <= 0 || height <= 0)
        return {};
    // Rows are written without padding, matching the image's packed layout of four bytes per
    // pixel.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    // GL counts rows from the bottom; images here run top to bottom.
    std::vector<uint8_t> row(size_t(width) * 4);
    // Swaps rows from both ends toward the middle. With height 5, rows 0 and 4 and rows 1 and 3
    // change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = image.At(0, y);
        uint8_t* b = image.At(0, height - 1 - y);
        std::copy(a, a + row.size(), row.begin());
        std::copy(b, b + row.size(), a);
        std::copy(row.begin(), row.end(), b);
    }
    // The default framebuffer may keep alpha from blending; a screenshot is opaque.
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

} // namespace engine
